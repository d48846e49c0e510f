// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// sorvanto-disc image DISCDIR OUT.iso: a disc folder as an ISO 9660 image
// with Joliet names, the same bytes for the same disc.

#include "tools/disc/Command.h"

inline constexpr const char *ImageUsage = "DISCDIR OUT.iso";

// The image is written beside OUT.iso and takes its place only when
// complete. Its times are SOURCE_DATE_EPOCH's, or a fixed date.
int RunImage(const TCommandArgs &args);
