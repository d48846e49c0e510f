// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-disc-check DISCDIR: the check command of sorvanto-disc, which
// runs this program in its place. Pictures and media are checked with Qt,
// TurboJPEG and libmpv, which every other command would otherwise load on
// its start.

#include "tools/disc/Command.h"
#include "tools/disc/check/CheckCommand.h"

#include <algorithm>

int main(int argc, char **argv)
{
    return RunCommand("check", CheckUsage, RunCheck, TCommandArgs(argv + std::min(argc, 1), argv + argc));
}
