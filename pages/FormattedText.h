// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The description block of the detail sheet drawn on a canvas: the walk of
// catalog/FormattedTextLayout.h with the canvas's fonts.

#include "catalog/FormattedTextLayout.h"

#include <QRect>
#include <QString>

#include <string>

class QPainter;

// LayoutFormattedText on a canvas whose current font is the base font of the text;
// the canvas is as on entry afterwards. The brush is left to the caller
// (clear while drawing).
int DrawFormattedText(QPainter &canvas, const std::string &text, const QRect &origin, bool draw);

// The text as a reader hears it: the escapes applied, lines ended by "\n".
QString FormattedPlainText(const std::string &text);
