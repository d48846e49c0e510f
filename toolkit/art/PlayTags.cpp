// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QPainter>

namespace {

const QSize ImageSize(60, 20);
const QSize TagSize(56, 16);
const int TipLength = 8;  // the point narrows one row each side per column

bool InTag(int x, int y)
{
    if (x < 0 || y < 0 || x >= TagSize.width() || y >= TagSize.height())
        return false;
    const int inset = x < TipLength ? TipLength - 1 - x : 0;
    return y >= inset && y <= TagSize.height() - 1 - inset;
}

// One look of a play tag. The tag throws a black shadow 4 pixels down and
// right; pressed, it moves 3 pixels into its shadow, which leaves 1 pixel.
void DrawLook(QImage &strip, int index, const QString &word, bool pressed, bool hovered, qreal ratio)
{
    const QRect cell = CellRect(ImageSize, index);
    const QPoint shadowAt(4, 4);
    const QPoint tagAt = pressed ? QPoint(3, 3) : QPoint(0, 0);
    const auto inTag = [&](int x, int y) { return InTag(x - tagAt.x(), y - tagAt.y()); };
    const auto inShadow = [&](int x, int y) { return InTag(x - shadowAt.x(), y - shadowAt.y()); };

    FillMask(strip, cell, inShadow, Qt::black, Qt::black, ratio);
    PaintLogical(strip, ratio, [&](QPainter &painter) {
        // A raised bevel: light on the upper and left edges, dark on the lower and right.
        for (int y = 0; y < ImageSize.height(); ++y) {
            for (int x = 0; x < ImageSize.width(); ++x) {
                if (!inTag(x, y))
                    continue;
                QColor colour(52, 172, 72);
                if (!inTag(x, y - 1) || !inTag(x - 1, y))
                    colour = QColor(150, 232, 150);
                if (!inTag(x, y + 1) || !inTag(x + 1, y))
                    colour = QColor(16, 96, 32);
                painter.fillRect(QRect(cell.topLeft() + QPoint(x, y), QSize(1, 1)), colour);
            }
        }
        // The tag's eyelet, just inside the point.
        const QPoint eyelet = cell.topLeft() + tagAt + QPoint(TipLength + 1, TagSize.height() / 2 - 1);
        painter.fillRect(QRect(eyelet, QSize(2, 2)), QColor(12, 72, 24));
    });

    const QRect letters(cell.topLeft() + tagAt + QPoint(TipLength + 4, 1),
                        QSize(TagSize.width() - TipLength - 5, TagSize.height() - 2));
    if (hovered)
        DrawPixelText(strip, letters, word, PixelFont(11, 1), QColor(232, 0, 16), QColor(255, 236, 0), ratio);
    else
        DrawPixelText(strip, letters, word, PixelFont(11, 1), QColor(214, 190, 255), QColor(20, 84, 36), ratio);
    ApplyMask(
        strip, cell, [&](int x, int y) { return inTag(x, y) || inShadow(x, y); }, ratio);
}

}  // namespace

// Play tags pointing left, four looks (normal, hovered, pressed, pressed and
// hovered) for each of CM, Demo and Graph.
QImage DrawPlayTags(qreal ratio)
{
    const QString words[] = {QStringLiteral("CM"), QStringLiteral("Demo"), QStringLiteral("Graph")};
    QImage strip = NewStrip(ImageSize.width(), ImageSize.height(), 12, ratio);
    for (int group = 0; group < 3; ++group)
        for (int look = 0; look < 4; ++look)
            DrawLook(strip, group * 4 + look, words[group], look >= 2, look % 2 == 1, ratio);
    return strip;
}
