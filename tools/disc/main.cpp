// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-disc: authoring and checking discs. One command per run:
//   sorvanto-disc COMMAND [ARGUMENTS...]
// A new command is a function in its own file pair, listed in Commands below.

#include "BuildCommand.h"
#include "CheckProgram.h"
#include "Command.h"
#include "DumpCommand.h"
#include "FindCommand.h"
#include "ImageCommand.h"
#include "ScrambleCommand.h"
#include "Version.h"
#include "check/CheckCommand.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace {

struct TCommand {
    const char *Name;
    const char *Usage;  // the arguments, as the help shows them
    TCommandRun Run;
};

const TCommand Commands[] = {
    {"dump", DumpUsage, RunDump},
    {"find", FindUsage, RunFind},
    {"build", BuildUsage, RunBuild},
    {"image", ImageUsage, RunImage},
    {"check", CheckUsage, RunCheckProgram},
    {"scramble", ScrambleUsage, RunScramble},
    {"unscramble", ScrambleUsage, RunScramble},
};

void PrintHelp()
{
    std::cout << "usage: sorvanto-disc COMMAND [ARGUMENTS...]\n"
                 "       sorvanto-disc --help | --version\n";
    for (const TCommand &command : Commands)
        std::cout << "  sorvanto-disc " << command.Name << ' ' << command.Usage << '\n';
}

}  // namespace

int main(int argc, char **argv)
{
    const TCommandArgs words(argv + std::min(argc, 1), argv + argc);
    if (words.empty()) {
        PrintError("no command given (try sorvanto-disc --help)");
        return 2;
    }
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        PrintHelp();
        return 0;
    }
    if (words[0] == "--version") {
        std::cout << "sorvanto-disc " << SORVANTO_VERSION << '\n';
        return 0;
    }
    const auto command =
        std::find_if(std::begin(Commands), std::end(Commands), [&](const TCommand &c) { return words[0] == c.Name; });
    if (command == std::end(Commands)) {
        PrintError("unknown command '" + words[0] + "' (try sorvanto-disc --help)");
        return 2;
    }
    return RunCommand(command->Name, command->Usage, command->Run, TCommandArgs(words.begin() + 1, words.end()));
}
