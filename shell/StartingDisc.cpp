// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartingDisc.h"

#include "shell/CommandLine.h"
#include "shell/OpenDiscDialog.h"

// Tries the command line's disc root once, or else loops over the dialog. A disc named there is
// tried even if HoldsDisc() would deny it, so a wrong name ends in status 1, not the dialog.
TStartingDisc DiscAtStart(const TCommandLine &arguments)
{
    if (arguments.DiscNamed || HoldsDisc(arguments.DiscRoot)) {
        TStartingDisc start{OpenDiscAt(arguments.DiscRoot, TTitleReading::WhileShowing), 0};
        start.ExitStatus = start.Disc ? 0 : 1;
        return start;
    }
    while (const std::optional<std::filesystem::path> chosen = ChooseDisc(nullptr))
        if (std::optional<TOpenedDisc> disc = OpenDiscAt(*chosen))
            return {std::move(disc), 0};
    return {std::nullopt, 0};
}
