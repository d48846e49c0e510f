// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of the tools that draw with the program's toolkit, offscreen,
// into a folder: `PROGRAM OUTDIR`.

#include "toolkit/ProgramStart.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <functional>

// Starts the toolkit offscreen and returns what `draw` returns for OUTDIR;
// 2, after the usage, when the tool was not called with one folder.
inline int RunOffscreenTool(int argc, char **argv, const char *program,
                            const std::function<int(TProgramStart &start, const QDir &out)> &draw)
{
    TProgramStart start(argc, argv, TScreen::Offscreen);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", program);
        return 2;
    }
    return draw(start, QDir(QString::fromLocal8Bit(argv[1])));
}
