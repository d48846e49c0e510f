// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/ArtKit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Builds strips of images side by side and draws shapes and letters into them, for devices of
// different pixel ratios. Callers give cells and boxes in logical pixels; DeviceRect turns these
// into device pixels, and the mask functions divide each device pixel by the ratio to find the
// logical one it shows. PaintLogical scales a painter instead, while DrawPixelText renders its
// letters at device size. CutAlpha takes no ratio and works on the strip's pixels as they are.
QImage NewStrip(int width, int height, int count)
{
    QImage strip(width * count, height, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    return strip;
}

QImage NewStrip(int width, int height, int count, qreal ratio)
{
    // The whole strip is rounded up once, not each image: two images 14 wide at ratio 1.25 need 35
    // pixels, where rounding each would give 36.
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

void PaintLogical(QImage &strip, qreal ratio, const std::function<void(QPainter &painter)> &paint)
{
    QPainter painter(&strip);
    ScaleToDevice(painter, ratio);
    paint(painter);
}

QRect CellRect(QSize size, int index)
{
    return QRect(QPoint(index * size.width(), 0), size);
}

QRect DeviceRect(const QRect &logical, qreal ratio)
{
    if (ratio == 1)
        return logical;
    // QRect's right and bottom are inclusive, hence the + 1 before scaling and the - 1 after.
    // Rounding outwards lets neighbours share a pixel: at ratio 1.25, cells 14 wide cover device
    // columns 0 to 17 and 17 to 34.
    return QRect(QPoint(static_cast<int>(std::floor(logical.left() * ratio)),
                        static_cast<int>(std::floor(logical.top() * ratio))),
                 QPoint(static_cast<int>(std::ceil((logical.right() + 1) * ratio)) - 1,
                        static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)) - 1));
}

void FillMask(QImage &strip, const QRect &cell, const TPixelMask &inside, const QColor &fill, const QColor &edge,
              qreal ratio)
{
    // Pixels beyond the cell count as outside, so a mask that touches the cell's border gets its
    // edge colour there. This also rejects a device pixel that belongs to the neighbouring cell:
    // column 17 at ratio 1.25 is logical 13, which is x = -1 in a cell starting at 14.
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < cell.width() && y < cell.height() && inside(x, y);
    };
    const QRect device = DeviceRect(cell, ratio);
    for (int deviceY = device.top(); deviceY <= device.bottom(); ++deviceY) {
        const int y = static_cast<int>(std::floor(deviceY / ratio)) - cell.y();
        for (int deviceX = device.left(); deviceX <= device.right(); ++deviceX) {
            const int x = static_cast<int>(std::floor(deviceX / ratio)) - cell.x();
            if (!in(x, y))
                continue;
            // The edge is judged on logical pixels, so at ratio 2 it is two device pixels thick.
            const bool onEdge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            strip.setPixelColor(deviceX, deviceY, onEdge ? edge : fill);
        }
    }
}

void ApplyMask(QImage &strip, const QRect &cell, const TPixelMask &inside, qreal ratio)
{
    const QRect device = DeviceRect(cell, ratio);
    for (int deviceY = device.top(); deviceY <= device.bottom(); ++deviceY) {
        const int y = static_cast<int>(std::floor(deviceY / ratio)) - cell.y();
        for (int deviceX = device.left(); deviceX <= device.right(); ++deviceX)
            if (!inside(static_cast<int>(std::floor(deviceX / ratio)) - cell.x(), y))
                strip.setPixel(deviceX, deviceY, 0);
    }
}

void CutAlpha(QImage &strip, const QRect &cell)
{
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            QColor colour = strip.pixelColor(x, y);  // unpremultiplied
            if (colour.alpha() < 128) {
                strip.setPixel(x, y, 0);
            } else {
                // Only the alpha changes. As the colour is unpremultiplied, a half-covered red
                // pixel becomes full red, not dark red.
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
    // The spare 8 pixels leave a margin of 4 on each side for ink that reaches beyond the font's
    // metrics.
    QImage scratch(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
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
    // Text without ink, such as a space, leaves the rectangle null, and copy then returns the
    // whole scratch image. DrawPixelText still draws nothing, as no pixel in it reaches alpha 128.
    return scratch.copy(ink);
}

}  // namespace

void DrawPixelText(QImage &strip, const QRect &box, const QString &text, const QFont &font, const QColor &fill,
                   const QColor &outline, qreal ratio)
{
    QFont deviceFont = font;
    if (ratio != 1) {
        // The letters are rendered anew at device size, as scaling finished pixels would blur or
        // coarsen them. The size must be whole: 7 at ratio 1.5 becomes 11.
        deviceFont.setPixelSize(qRound(font.pixelSize() * ratio));
        deviceFont.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * ratio);
    }
    const QRect deviceBox = DeviceRect(box, ratio);
    // At least 1, so that a small ratio cannot round the outline away.
    const int reach = std::max(1, qRound(ratio));  // of the outline
    const QImage ink = RenderInk(text, deviceFont);
    // The + 1 sends an odd spare pixel before the ink: ink 9 wide in a box of 14 starts at 3 and
    // leaves 2 after it.
    const QPoint origin =
        deviceBox.topLeft()
        + QPoint((deviceBox.width() - ink.width() + 1) / 2, (deviceBox.height() - ink.height() + 1) / 2);
    const auto glyph = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < ink.width() && y < ink.height() && qAlpha(ink.pixel(x, y)) >= 128;
    };
    // The loops run past the ink by the outline's reach, since outline pixels lie outside the
    // glyph's own rectangle.
    for (int y = -reach; y < ink.height() + reach; ++y) {
        for (int x = -reach; x < ink.width() + reach; ++x) {
            QColor colour;
            if (glyph(x, y)) {
                colour = fill;
            } else if (outline.isValid()) {
                // A default QColor is invalid, which here means that no glyph pixel was found yet;
                // the first one found ends both loops.
                for (int dy = -reach; dy <= reach && !colour.isValid(); ++dy)
                    for (int dx = -reach; dx <= reach && !colour.isValid(); ++dx)
                        if (glyph(x + dx, y + dy))
                            colour = outline;
            }
            const QPoint at = origin + QPoint(x, y);
            if (colour.isValid() && deviceBox.contains(at))
                strip.setPixelColor(at, colour);
        }
    }
}

QPainterPath FitPath(const QPainterPath &path, const QRectF &box, Qt::Alignment alignment)
{
    const QRectF bounds = path.boundingRect();
    // The smaller ratio lets both sides fit: a 20 × 10 path in a 40 × 40 box is scaled by 2, not
    // 4, and centring leaves 10 above and below. The path's bounds must not be empty both ways, or
    // there is no finite scale.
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
    // QTransform applies the last call first: the path's corner moves to the origin, is scaled
    // there, then goes to x, y. In another order the scale would also move the path.
    transform.translate(x, y);
    transform.scale(scale, scale);
    transform.translate(-bounds.left(), -bounds.top());
    return transform.map(path);
}
