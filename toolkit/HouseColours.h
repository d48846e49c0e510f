// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The colours every page shares.

#include <QColor>
#include <QPalette>
#include <QWidget>

// The strip at the left edge of every page (and behind the small logo).
inline const QColor StripYellow(255, 214, 33);
// The one-pixel shadow of every text, and the gray rule lines.
inline const QColor ShadowGray(128, 128, 128);
// The bands that headings stand on.
inline const QColor HeadingBandGray(64, 64, 64);

// Gives the widget a white background of its own, as the version window
// and the painted pages' hosts have.
inline void FillWhite(QWidget &widget)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, Qt::white);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}
