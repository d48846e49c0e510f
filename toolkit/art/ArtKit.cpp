// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/ArtKit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage NewStrip(int width, int height, int count)
{
    QImage strip(width * count, height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    return strip;
}

QImage NewStrip(int width, int height, int count, qreal ratio)
{
    QImage strip(static_cast<int>(std::ceil(width * count * ratio)), static_cast<int>(std::ceil(height * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    return strip;
}

void ScaleToDevice(QPainter &painter, qreal ratio)
{
    if (ratio != 1)
        painter.scale(ratio, ratio);
}

QRect CellRect(QSize size, int index)
{
    return QRect(QPoint(index * size.width(), 0), size);
}

void FillMask(QImage &strip, const QRect &cell, const TPixelMask &inside, const QColor &fill, const QColor &edge)
{
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cell.width() && y < cell.height() && inside(x, y);
    };
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (!in(x, y))
                continue;
            const bool onEdge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            strip.setPixelColor(cell.x() + x, cell.y() + y, onEdge ? edge : fill);
        }
    }
}

void ApplyMask(QImage &strip, const QRect &cell, const TPixelMask &inside)
{
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (!inside(x, y))
                strip.setPixel(cell.x() + x, cell.y() + y, 0);
}

void CutAlpha(QImage &strip, const QRect &cell)
{
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            QColor colour = strip.pixelColor(x, y);  // unpremultiplied
            if (colour.alpha() < 128) {
                strip.setPixel(x, y, 0);
            } else {
                colour.setAlpha(255);
                strip.setPixelColor(x, y, colour);
            }
        }
    }
}

QFont PixelFont(int pixelSize, int letterSpacing)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

namespace {

// The glyph pixels of text, cropped to their ink.
QImage RenderInk(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage scratch(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 4 + metrics.ascent(), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(scratch.pixel(x, y)) >= 128)
                ink |= QRect(x, y, 1, 1);
    return scratch.copy(ink);
}

}  // namespace

void DrawPixelText(QImage &strip, const QRect &box, const QString &text, const QFont &font, const QColor &fill,
                   const QColor &outline)
{
    const QImage ink = RenderInk(text, font);
    const QPoint origin =
        box.topLeft() + QPoint((box.width() - ink.width() + 1) / 2, (box.height() - ink.height() + 1) / 2);
    const auto glyph = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < ink.width() && y < ink.height() && qAlpha(ink.pixel(x, y)) >= 128;
    };
    for (int y = -1; y <= ink.height(); ++y) {
        for (int x = -1; x <= ink.width(); ++x) {
            QColor colour;
            if (glyph(x, y)) {
                colour = fill;
            } else if (outline.isValid()) {
                for (int dy = -1; dy <= 1 && !colour.isValid(); ++dy)
                    for (int dx = -1; dx <= 1 && !colour.isValid(); ++dx)
                        if (glyph(x + dx, y + dy))
                            colour = outline;
            }
            const QPoint at = origin + QPoint(x, y);
            if (colour.isValid() && box.contains(at))
                strip.setPixelColor(at, colour);
        }
    }
}

QPainterPath FitPath(const QPainterPath &path, const QRectF &box, Qt::Alignment alignment)
{
    const QRectF bounds = path.boundingRect();
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    const QSizeF size = bounds.size() * scale;
    qreal x = box.left() + (box.width() - size.width()) / 2;
    if (alignment & Qt::AlignLeft)
        x = box.left();
    else if (alignment & Qt::AlignRight)
        x = box.right() - size.width();
    qreal y = box.top() + (box.height() - size.height()) / 2;
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - size.height();
    QTransform transform;
    transform.translate(x, y);
    transform.scale(scale, scale);
    transform.translate(-bounds.left(), -bounds.top());
    return transform.map(path);
}
