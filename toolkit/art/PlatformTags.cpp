// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QPainter>

// Salmon-red tags pointing right, one per platform code 1..7, with our short
// names in white outlined dark blue.
QImage DrawPlatformTags(qreal ratio)
{
    const QSize size(39, 14);
    const int tipStart = 32;  // the arrow narrows one row each side per column from here
    const auto tag = [&](int x, int y) {
        if (x < tipStart)
            return !(x == 0 && (y == 0 || y == size.height() - 1));
        const int inset = x - tipStart;
        return y >= inset && y <= size.height() - 1 - inset;
    };
    const QColor body(244, 118, 100);
    const QColor rim(176, 52, 40);
    const QColor shine(255, 170, 152);
    const QColor letters = Qt::white;
    const QColor outline(20, 28, 120);

    QImage strip = NewStrip(size.width(), size.height(), 7, ratio);
    for (int i = 0; i < 7; ++i) {
        const QRect cell = CellRect(size, i);
        FillMask(strip, cell, tag, body, rim, ratio);
        PaintLogical(strip, ratio,
                     [&](QPainter &painter) { painter.fillRect(cell.x() + 2, 1, tipStart - 2, 1, shine); });
        DrawPixelText(strip, QRect(cell.x() + 2, 1, tipStart - 1, size.height() - 2),
                      QStringLiteral("PF-") + QChar(u'A' + i), PixelFont(9, 1), letters, outline, ratio);
    }
    return strip;
}
