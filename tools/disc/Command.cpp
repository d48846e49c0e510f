// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Command.h"

#include <algorithm>
#include <exception>
#include <iostream>

// Messages stay on one line whatever the exception says.
void PrintError(std::string message)
{
    // The message was passed by value, so this changes a copy.
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << "sorvanto-disc: " << message << '\n';
}

int RunCommand(const char *name, const char *usage, TCommandRun run, const TCommandArgs &args)
{
    try {
        // TUsageError is itself a std::exception, so its handler has to come first or the usage
        // would never be printed.
        return run(args);
    } catch (const TUsageError &error) {
        PrintError(std::string(error.what()) + " (usage: sorvanto-disc " + name + ' ' + usage + ')');
    } catch (const std::exception &error) {
        PrintError(error.what());
    }
    return 2;
}

void FinishOutput()
{
    std::cout.flush();
    // A stream's error state persists, so this also catches writes that failed before the flush.
    if (!std::cout)
        throw std::runtime_error("cannot write to standard output");
}
