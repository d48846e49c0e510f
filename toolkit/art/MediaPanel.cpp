// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

const QRect Screen(48, 4, 246, 184);  // columns 48..293, rows 4..187: where the video shows

// A gray film edge with a column of rounded sprocket holes.
void DrawFilmEdge(QPainter &painter, const QRect &edge)
{
    QLinearGradient stock(edge.topLeft(), edge.topRight());
    stock.setColorAt(0, QColor(128, 128, 132));
    stock.setColorAt(0.5, QColor(186, 186, 190));
    stock.setColorAt(1, QColor(128, 128, 132));
    painter.fillRect(edge, stock);

    const QSize hole(16, 11);
    const int pitch = 24;
    for (int y = 6; y + hole.height() <= edge.bottom() - 4; y += pitch) {
        const QRectF box(edge.center().x() - hole.width() / 2.0 + 0.5, y, hole.width(), hole.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(92, 92, 96));  // the hole's shaded upper rim
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(QColor(246, 246, 240));
        painter.drawRoundedRect(box.adjusted(0, 1.2, 0, 0), 3, 3);
    }
}

}  // namespace

// The film frame behind the media panel's video: gray edges with sprocket
// holes left and right and, between them, a dark screen with blue scan lines.
QImage DrawMediaPanel(qreal ratio)
{
    const QRect frameRect(0, 0, 342, 192);
    QImage strip = NewStrip(frameRect.width(), frameRect.height(), 1, ratio);
    QPainter painter(&strip);
    ScaleToDevice(painter, ratio);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient frame(0, 0, 0, frameRect.height());
    frame.setColorAt(0, QColor(170, 170, 174));
    frame.setColorAt(1, QColor(140, 140, 144));
    painter.fillRect(frameRect, frame);
    DrawFilmEdge(painter, QRect(0, 0, Screen.left(), frameRect.height()));
    DrawFilmEdge(painter, QRect(Screen.right() + 1, 0, frameRect.width() - Screen.right() - 1, frameRect.height()));

    painter.setRenderHint(QPainter::Antialiasing, false);
    QRadialGradient glow(Screen.center(), Screen.width() * 0.6);
    glow.setColorAt(0, QColor(14, 20, 44));
    glow.setColorAt(1, QColor(4, 6, 14));
    painter.fillRect(Screen, glow);
    for (int y = Screen.top() + 1; y <= Screen.bottom(); y += 3)
        painter.fillRect(Screen.left(), y, Screen.width(), 1, QColor(22, 40, 96));
    return strip;
}
