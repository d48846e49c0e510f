// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QPainter>

// A piece of film per media kind: black stock, a row of sprocket holes along
// each edge, yellow letters outlined purple. The first and last columns are
// left clear so that marks set side by side keep a gap.
QImage DrawMediaMarks(qreal ratio)
{
    const QSize size(54, 15);
    const QString words[] = {QStringLiteral("Demo"), QStringLiteral("CM"), QStringLiteral("Graph")};
    const QColor stock(16, 16, 16);
    const QColor hole(244, 244, 236);
    const QColor letters(255, 226, 0);
    const QColor outline(112, 24, 144);
    const auto film = [&](int x, int) { return x >= 1 && x <= size.width() - 2; };

    QImage strip = NewStrip(size.width(), size.height(), 3, ratio);
    for (int i = 0; i < 3; ++i) {
        const QRect cell = CellRect(size, i);
        FillMask(strip, cell, film, stock, stock, ratio);
        PaintLogical(strip, ratio, [&](QPainter &painter) {
            for (int x = 3; x + 1 <= size.width() - 3; x += 4) {
                painter.fillRect(cell.x() + x, 1, 2, 1, hole);
                painter.fillRect(cell.x() + x, size.height() - 2, 2, 1, hole);
            }
        });
        DrawPixelText(strip, QRect(cell.x() + 1, 1, size.width() - 2, size.height() - 2), words[i], PixelFont(9, 1),
                      letters, outline, ratio);
    }
    return strip;
}
