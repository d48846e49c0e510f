// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc find [DISC|DBFILE] [criteria] [--sort KEY]: the search of
// the search page and the main window on a catalog file or the catalog of a
// disc folder or image, printing the catalog index of each title found, one
// per line, in list order.

#include "Command.h"

inline constexpr const char *FindUsage =
    "[DISC|DBFILE] [--keyword TEXT] [--genre N] [--platform N] [--year-from Y] [--year-to Y] "
    "[--price-from P] [--price-to P] [--video] [--sort platform|date|price|genre] [--fold-kana] [--in-description] "
    "[--csv]";

int RunFind(const TCommandArgs &args);
