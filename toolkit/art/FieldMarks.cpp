// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <array>

namespace {

// Drawn pixel by pixel: at this size letters from a face would blur.
using TGlyph = std::array<const char *, 10>;

constexpr TGlyph Yen = {
    "##......##", ".##....##.", "..##..##..", "...####...", ".########.",
    "....##....", ".########.", "....##....", "....##....", "....##....",
};

constexpr TGlyph CapitalD = {
    "#######...", "########..", "##....###.", "##.....##.", "##.....##.",
    "##.....##.", "##.....##.", "##....###.", "########..", "#######...",
};

}  // namespace

// A white sign on a black 12 × 12 square with clipped corners, centred in a
// clear 14 × 14 image: 0 the yen sign (price), 1 a capital D (release date).
QImage DrawFieldMarks()
{
    const QSize size(14, 14);
    const auto square = [](int x, int y) {
        const bool inSquare = x >= 1 && x <= 12 && y >= 1 && y <= 12;
        const bool corner = (x == 1 || x == 12) && (y == 1 || y == 12);
        return inSquare && !corner;
    };
    const TGlyph *glyphs[] = {&Yen, &CapitalD};
    const QPoint glyphOrigin[] = {QPoint(2, 2), QPoint(3, 2)};

    QImage strip = NewStrip(size.width(), size.height(), 2);
    for (int i = 0; i < 2; ++i) {
        const QRect cell = CellRect(size, i);
        FillMask(strip, cell, square, Qt::black, Qt::black);
        const TGlyph &glyph = *glyphs[i];
        for (int row = 0; row < int(glyph.size()); ++row)
            for (int column = 0; glyph[row][column]; ++column)
                if (glyph[row][column] == '#')
                    strip.setPixelColor(cell.topLeft() + glyphOrigin[i] + QPoint(column, row), Qt::white);
    }
    return strip;
}
