// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc scramble FILE OUT and unscramble FILE OUT: one picture file
// into or out of the disc's scrambled form.

#include "tools/disc/Command.h"

inline constexpr const char *ScrambleUsage = "FILE OUT";

// Both directions are the same operation; two names say which one is meant.
int RunScramble(const TCommandArgs &args);
