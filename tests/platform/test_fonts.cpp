// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Fonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// The sizes the program uses, at 96 pixels per inch whatever the screen says.
TEST(Fonts, PointsBecomePixelsAtNinetySixPerInch)
{
    // A point is 1/72 inch, so pixels are points times 96/72, rounded to the nearest: 8 points
    // give 10.67 and so 11, 10 give 13.33 and so 13.
    const std::pair<int, int> sizes[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {16, 21}};
    for (const auto &[points, pixels] : sizes) {
        EXPECT_EQ(PointsToPixels(points), pixels) << points;
        QFont font;
        SetFontSize(font, points);
        EXPECT_EQ(font.pixelSize(), pixels) << points;
        // QFontInfo describes the font the system really matched, where QFont only repeats the
        // request.
        EXPECT_EQ(QFontInfo(font).pixelSize(), pixels) << points;
    }
}

TEST(Fonts, WindowFontIsTheJapaneseFaceAtNinePoints)
{
    const QFont font = WindowFont();
    EXPECT_EQ(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.pixelSize(), 12);
    // The requested family and the matched one differ, so this holds only where IPAPGothic is
    // installed and substituted.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
}

TEST(Fonts, SerifFaceStandsInForTimesNewRoman)
{
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
}

}  // namespace
