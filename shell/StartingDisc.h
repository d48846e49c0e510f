// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disc the program starts on.

#include "shell/DiscOpening.h"

#include <optional>

struct TCommandLine;

struct TStartingDisc {
    std::optional<TOpenedDisc> Disc;
    // The program's exit status when there is no disc: 0 when the user
    // cancelled the open dialog, 1 when the disc to start on did not open.
    int ExitStatus = 0;
};

// The disc named on the command line; without one, the disc in the working
// directory when it holds one (started from the disc's top folder);
// otherwise the disc the user chooses in the open dialog, which asks again
// after a disc that does not open. A disc that does not open has been
// reported to the user. The titles of the disc named or in the working
// directory are read while the window shows (a reading that fails then ends
// the program); those of a disc chosen in the dialog before, so that the
// dialog asks again after one whose titles cannot be read.
TStartingDisc DiscAtStart(const TCommandLine &arguments);
