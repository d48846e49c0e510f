// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Fonts.h"

#include <QFontInfo>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

const QString JapaneseFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString JapaneseStandIn = QStringLiteral("IPAPGothic");
const QString SerifFace = QStringLiteral("Times New Roman");
const QString SerifStandIn = QStringLiteral("Liberation Serif");

}  // namespace

int PointsToPixels(int points)
{
    // 9 points give exactly 12 pixels; 10 points give 13.33, rounded to 13.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void SetFontSize(QFont &font, int points)
{
    font.setPixelSize(PointsToPixels(points));
}

void SetCanvasFontSize(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    SetFontSize(font, points);
    canvas.setFont(font);
}

QFont WindowFont()
{
    QFont font(JapaneseFace);
    SetFontSize(font, 9);
    return font;
}

void RegisterFontSubstitutions()
{
    QFont::insertSubstitution(JapaneseFace, JapaneseStandIn);
    QFont::insertSubstitution(SerifFace, SerifStandIn);

    // Without the stand-in every Japanese text falls back to whatever face
    // fontconfig offers, with other metrics: say so once, where it shows.
    static bool warned = false;
    // QFontInfo names the face actually matched, not the one asked for, so the substitution has to
    // be in place before this.
    const QString resolved = QFontInfo(WindowFont()).family();
    if (resolved != JapaneseStandIn && !warned) {
        warned = true;
        std::fprintf(stderr,
                     "warning: the font \"%s\" is not installed; Japanese text is drawn with \"%s\" "
                     "instead (install the package fonts-ipafont-gothic)\n",
                     qPrintable(JapaneseStandIn), qPrintable(resolved));
    }
}
