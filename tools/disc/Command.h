// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every sorvanto-disc command shares: its arguments and how it fails.

#include <stdexcept>
#include <string>
#include <vector>

// The arguments after the command's name.
using TCommandArgs = std::vector<std::string>;

// A command returns its exit status. Bad arguments and input that cannot be
// read are thrown (any std::exception): RunCommand prints the message on one
// line of standard error and exits with status 2.
using TCommandRun = int (*)(const TCommandArgs &args);

// Arguments the command cannot work with.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints an error of sorvanto-disc on one line of standard error.
void PrintError(std::string message);

// Runs the command named `name` (whose arguments the help shows as `usage`)
// and returns its exit status; what it throws is printed, with the usage
// after a usage error, and gives status 2.
int RunCommand(const char *name, const char *usage, TCommandRun run, const TCommandArgs &args);

// Flushes standard output; throws when anything written to it was lost.
void FinishOutput();
