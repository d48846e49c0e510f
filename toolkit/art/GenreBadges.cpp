// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Builds one strip image of 14 badges, each a gradient face with a thin frame and short pixel-font
// letters. DrawGenreBadges allocates the strip and calls DrawBadge once per cell with that cell's
// text and colours; DrawBadge paints face and frame first, so the letters land on top. A badge is
// found by its cell index alone, so the order of the genre texts matters: code 1 sits in cell 0.
void DrawBadge(QImage &strip, const QRect &cell, const QString &text, const QColor &light, const QColor &dark,
               const QColor &frame, const QColor &letters, const QColor &outline, qreal ratio)
{
    PaintLogical(strip, ratio, [&](QPainter &painter) {
        QLinearGradient face(cell.topLeft(), cell.bottomLeft());
        face.setColorAt(0, light);
        face.setColorAt(1, dark);
        painter.fillRect(cell, face);
        painter.setPen(frame);
        // A one-pixel pen draws the right and bottom lines one past the rectangle's size, so
        // without the shrink the frame would spill into column 31, outside the 31-wide cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    });
    DrawPixelText(strip, cell.adjusted(1, 1, -1, -1), text, PixelFont(10, 1), letters, outline, ratio);
}

}  // namespace

// Light blue genre badges in genre-table order (codes 1..13), then the green
// ROM badge. Opaque everywhere.
QImage DrawGenreBadges(qreal ratio)
{
    const QSize size(31, 15);
    const QString genres[] = {QStringLiteral("ARP"), QStringLiteral("AAD"), QStringLiteral("ACT"),
                              QStringLiteral("ADV"), QStringLiteral("SRP"), QStringLiteral("SLG"),
                              QStringLiteral("SHT"), QStringLiteral("SPT"), QStringLiteral("TBL"),
                              QStringLiteral("PZL"), QStringLiteral("RAC"), QStringLiteral("RPG"),
                              QStringLiteral("ETC")};
    QImage strip = NewStrip(size.width(), size.height(), 14, ratio);
    for (int i = 0; i < 13; ++i)
        DrawBadge(strip, CellRect(size, i), genres[i], QColor(176, 220, 255), QColor(112, 178, 246),
                  QColor(28, 84, 196), Qt::white, QColor(36, 96, 200), ratio);
    DrawBadge(strip, CellRect(size, 13), QStringLiteral("ROM"), QColor(150, 236, 120), QColor(84, 196, 64),
              QColor(24, 120, 32), Qt::black, QColor(), ratio);
    return strip;
}
