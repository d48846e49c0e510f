#pragma once
// What every sorvanto-disc command shares: its arguments and how it fails.

#include <stdexcept>
#include <string>
#include <vector>

// The arguments after the command's name.
using TCommandArgs = std::vector<std::string>;

// A command returns its exit status. Bad arguments and input that cannot be
// read are thrown (any std::exception): main prints the message on one line
// of standard error and exits with status 2.
using TCommandRun = int (*)(const TCommandArgs &args);

// Arguments the command cannot work with.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flushes standard output; throws when anything written to it was lost.
void FinishOutput();
