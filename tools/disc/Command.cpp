#include "Command.h"

#include <iostream>

void FinishOutput()
{
    std::cout.flush();
    if (!std::cout)
        throw std::runtime_error("cannot write to standard output");
}
