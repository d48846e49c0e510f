// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc dump [DISC|DBFILE]: every title of the catalog (a catalog
// file, or the catalog of a disc folder or image) as one JSON object per
// line (JSON Lines), in catalog order, texts in UTF-8.

#include "Command.h"

inline constexpr const char *DumpUsage = "[DISC|DBFILE]";

int RunDump(const TCommandArgs &args);
