// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's faces and the point-to-pixel rule of every Font.Size.

#include <QFont>

class QPainter;

// round(points * 96 / 72), whatever the screen's resolution.
int PointsToPixels(int points);
// Sets the font's size in points by the rule above.
void SetFontSize(QFont &font, int points);
// The same for the canvas's current font.
void SetCanvasFontSize(QPainter &canvas, int points);
// The main window's font: "ＭＳ Ｐゴシック", 9 points.
QFont WindowFont();
// Registers the face substitutions; warns once on standard error when the
// Japanese face is not installed.
void RegisterFontSubstitutions();
// Gives Qt's menus, tooltips and dialogs the main window's font. Call once
// the application exists.
void UseWindowFontForTheToolkitsParts();
