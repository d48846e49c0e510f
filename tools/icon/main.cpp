// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-icon OUTDIR: renders the program's icon from its logo at the sizes
// desktops look for, as OUTDIR/hicolor/<size>x<size>/apps/sorvanto.png.

#include "toolkit/art/Art.h"
#include "tools/OffscreenTool.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    return RunOffscreenTool(argc, argv, "sorvanto-icon", [](TProgramStart &, const QDir &out) {
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
            const QString file = out.filePath(folder + QStringLiteral("/sorvanto.png"));
            if (!out.mkpath(folder) || !DrawProgramIcon(size).save(file)) {
                std::fprintf(stderr, "sorvanto-icon: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
        return 0;
    });
}
