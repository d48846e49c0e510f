// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Tools shared by the image art: strips, pixel masks and crisp outlined
// letters for the small badges.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <functional>

// A strip of `count` transparent images of width × height.
QImage NewStrip(int width, int height, int count);
// The same for a device of the pixel ratio: ratio times as many pixels each
// way, rounded up.
QImage NewStrip(int width, int height, int count, qreal ratio);
// Makes the painter draw in the strip's logical pixels.
void ScaleToDevice(QPainter &painter, qreal ratio);
// Runs `paint` with a painter on the strip that draws in its logical
// pixels, ended when this returns: the strip's pixels are set directly
// (FillMask, DrawPixelText) only while no painter is active on it.
void PaintLogical(QImage &strip, qreal ratio, const std::function<void(QPainter &painter)> &paint);
// The rectangle of image `index` in a strip of images `size`.
QRect CellRect(QSize size, int index);

// Whether a pixel of an image is opaque, in the image's own coordinates.
using TPixelMask = std::function<bool(int x, int y)>;

// The device pixels of a strip drawn for the ratio that a logical
// rectangle covers.
QRect DeviceRect(const QRect &logical, qreal ratio);

// Fills the pixels of cell inside the mask; those on the mask's edge (an
// outside 4-neighbour) take edge colour instead. In a strip drawn for a
// ratio, each logical pixel of the mask fills the device pixels it covers.
void FillMask(QImage &strip, const QRect &cell, const TPixelMask &inside, const QColor &fill, const QColor &edge,
              qreal ratio = 1);
// Clears every pixel of cell outside the mask, whatever was drawn there (in
// a strip drawn for a ratio, the device pixels of each logical one).
void ApplyMask(QImage &strip, const QRect &cell, const TPixelMask &inside, qreal ratio = 1);
// Makes every pixel of cell fully opaque or fully transparent (alpha cut at
// one half), for masked lists drawn with antialiasing.
void CutAlpha(QImage &strip, const QRect &cell);

// A bold face without antialiasing, for letters a few pixels high; outlined
// letters want a pixel of extra spacing to stay apart.
QFont PixelFont(int pixelSize, int letterSpacing = 0);
// Draws text with its ink centred in box (an odd spare pixel goes right and
// down): glyph pixels in fill and, when outline is valid, every pixel next to
// one (eight neighbours) in outline. Nothing is drawn outside box. In a
// strip drawn for a ratio the letters are the font's at ratio times its size,
// their outline as many device pixels wide as a logical one.
void DrawPixelText(QImage &strip, const QRect &box, const QString &text, const QFont &font, const QColor &fill,
                   const QColor &outline = QColor(), qreal ratio = 1);

// A path scaled evenly to fit box and placed in it by alignment.
QPainterPath FitPath(const QPainterPath &path, const QRectF &box, Qt::Alignment alignment);
