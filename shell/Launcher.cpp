// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sorvanto大百科's launcher, sorvanto [DISC] (see shell/GuiModule.h): help,
// version and wrong arguments are answered here, with no GUI library
// loaded; everything else runs in the window part.

#include "shell/CommandLine.h"
#include "shell/GuiModule.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The toolkit's own options (-platform, -style...) begin with one dash.
bool MayHoldToolkitOptions(const std::vector<std::string> &args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string &arg) { return arg.size() > 1 && arg[0] == '-' && arg[1] != '-'; });
}

}  // namespace

int main(int argc, char **argv)
{
    // Help, version and wrong arguments need no display: they answer before
    // the window part is loaded, unless the toolkit's options may be what
    // is wrong.
    const TCommandLine early = ParseCommandLine(ArgumentsOf(argc, argv), std::filesystem::current_path());
    if (early.Action == TCommandAction::ShowHelp || early.Action == TCommandAction::ShowVersion) {
        std::fputs((early.Action == TCommandAction::ShowHelp ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
    if (early.Action == TCommandAction::Fail && !MayHoldToolkitOptions(ArgumentsOf(argc, argv)))
        return FailWithUsage(early);
    return RunGuiModule(argc, argv);
}
