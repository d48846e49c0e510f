// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sorvanto大百科: sorvanto [DISC] opens the disc in that folder, which holds
// DBFile, bmp/ and avi/, or in that disc image; without one, the disc in the
// working directory, or when that holds none, the disc the user chooses.

#include "catalog/SoftUnit.h"
#include "pages/PageAccessibility.h"
#include "shell/CommandLine.h"
#include "shell/MenuBar.h"
#include "shell/ProgramWindows.h"
#include "shell/StartingDisc.h"
#include "toolkit/ProgramStart.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char **argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

// The toolkit's own options (-platform, -style...) begin with one dash.
bool MayHoldToolkitOptions(const std::vector<std::string> &args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string &arg) { return arg.size() > 1 && arg[0] == '-' && arg[1] != '-'; });
}

int Fail(const TCommandLine &arguments)
{
    std::fprintf(stderr, "sorvanto: %s (try sorvanto --help)\n", arguments.Error.c_str());
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // Help, version and wrong arguments need no display: they answer before
    // the application object exists, unless the toolkit's options may be
    // what is wrong.
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    const TCommandLine early = ParseCommandLine(Arguments(argc, argv), workingDirectory);
    if (early.Action == TCommandAction::ShowHelp || early.Action == TCommandAction::ShowVersion) {
        std::fputs((early.Action == TCommandAction::ShowHelp ? HelpText() : VersionText()).c_str(), stdout);
        return 0;
    }
    if (early.Action == TCommandAction::Fail && !MayHoldToolkitOptions(Arguments(argc, argv)))
        return Fail(early);

    TProgramStart start(argc, argv, TScreen::Desktop);
    InstallAccessibility();
    InstallMenuBarAccessibility();
    // The application took its own options out of argv.
    const TCommandLine arguments = ParseCommandLine(Arguments(argc, argv), workingDirectory);
    if (arguments.Action == TCommandAction::Fail)
        return Fail(arguments);

    TStartingDisc disc = DiscAtStart(arguments);
    if (!disc.Disc)
        return disc.ExitStatus;  // no window
    start.CreateDataModule();
    Softs = std::move(disc.Disc->Catalog);
    const TProgramWindows windows(Softs, disc.Disc->Disc);
    return start.Exec();
}
