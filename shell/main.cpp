// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sorvanto大百科: sorvanto [DISC] opens the disc in that folder, which holds
// DBFile, bmp/ and avi/, or in that disc image; without one, the disc in the
// working directory, or when that holds none, the disc the user chooses.
// This is the program's window part, the module sorvanto-gui.so, which the
// launcher runs once help, version and wrong arguments are ruled out (see
// shell/GuiModule.h).

#include "catalog/SoftUnit.h"
#include "pages/PageAccessibility.h"
#include "shell/CommandLine.h"
#include "shell/GuiModule.h"
#include "shell/MenuBar.h"
#include "shell/ProgramWindows.h"
#include "shell/StartingDisc.h"
#include "toolkit/ProgramStart.h"

#include <filesystem>
#include <utility>

int SorvantoGuiMain(int argc, char **argv)
{
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    TProgramStart start(argc, argv, TScreen::Desktop);
    InstallAccessibility();
    InstallMenuBarAccessibility();
    // The application took its own options out of argv.
    const TCommandLine arguments = ParseCommandLine(ArgumentsOf(argc, argv), workingDirectory);
    if (arguments.Action == TCommandAction::Fail)
        return FailWithUsage(arguments);

    TStartingDisc disc = DiscAtStart(arguments);
    if (!disc.Disc)
        return disc.ExitStatus;  // no window
    start.CreateDataModule();
    Softs = std::move(disc.Disc->Catalog);
    const TProgramWindows windows(Softs, disc.Disc->Disc);
    return start.Exec();
}
