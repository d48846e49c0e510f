// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"
#include "toolkit/art/ArtKit.h"

#include <QPainter>

// The monogram: a cyan S over a magenta E, their overlap printed blue like
// two inks, on a black drop shadow. Clear around the letters.
QImage DrawSigil(qreal ratio)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    const auto letter = [&](const QString &text, const QRectF &box) {
        QPainterPath path;
        path.addText(0, 0, font, text);
        return FitPath(path, box, Qt::AlignCenter);
    };
    const QPainterPath s = letter(QStringLiteral("S"), QRectF(0, 0, 20, 28));
    const QPainterPath e = letter(QStringLiteral("E"), QRectF(10, 2, 20, 28));
    const QPoint shadow(2, 2);

    QImage strip = NewStrip(32, 32, 1, ratio);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    ScaleToDevice(painter, ratio);
    painter.fillPath(s.translated(shadow), Qt::black);
    painter.fillPath(e.translated(shadow), Qt::black);
    painter.fillPath(e, QColor(236, 0, 160));
    painter.fillPath(s, QColor(0, 210, 240));
    painter.fillPath(s.intersected(e), QColor(40, 40, 200));
    painter.end();
    CutAlpha(strip, strip.rect());
    return strip;
}
