// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc check runs the disc check as a program of its own,
// sorvanto-disc-check: decoding pictures and playing media takes Qt and
// libmpv, which sorvanto-disc does not link so that its other commands start
// at once. The check program is looked up beside sorvanto-disc (the build
// folder) and then in the folder an installation puts it in, never on PATH.

#include "tools/disc/Command.h"

inline constexpr const char *CheckProgramName = "sorvanto-disc-check";

// Replaces this process by the check program with the same arguments, so
// that its output and exit status are the command's; throws when it cannot
// be started.
int RunCheckProgram(const TCommandArgs &args);
