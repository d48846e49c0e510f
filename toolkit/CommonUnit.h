// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The picture loader and the shadowed-text helpers every page draws with.

#include "platform/PictureDecoder.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <string>

class TDisc;

// Loads "bmp/<fileName>" of the disc, unscrambled, into picture. False
// (picture untouched) when no such file exists or the name leaves the
// folder; throws TUserError naming the file when it exists but is no
// regular file, cannot be read or does not decode, or when the disc fails.
bool LoadDiscPicture(const TDisc &disc, QImage &picture, TPictureKind kind, const std::string &fileName);

// Sets rect's right and bottom to the extent of text laid out from its
// top-left as DrawShadowText lays it out, with the canvas's font.
void MeasureText(QPainter &canvas, const QString &text, QRect &rect);
// Draws text into rect with the gray one-pixel shadow; leaves a clear brush
// and the text colour at color.
void DrawShadowText(QPainter &canvas, const QString &text, QRect rect, const QColor &color);
// Draws one line of text at (x, y) with the gray shadow; same canvas state.
void TextOutShadow(QPainter &canvas, int x, int y, const QString &text, const QColor &color);
