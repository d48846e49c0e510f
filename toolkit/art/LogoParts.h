// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pieces the three logos are made of, each drawn at any size.

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// A tilted globe: shaded ocean, green continents, a faint grid, a highlight.
void DrawGlobe(QPainter &painter, QPointF centre, qreal radius);
// A soft shadow on the ground below a globe.
void DrawGlobeShadow(QPainter &painter, QPointF centre, qreal radius);
// A magnifying glass whose lens (centre, radius) enlarges the globe behind it;
// the handle runs to handleEnd.
void DrawMagnifier(QPainter &painter, QPointF lensCentre, qreal lensRadius, QPointF handleEnd, QPointF globeCentre,
                   qreal globeRadius);
// One line of the title in red with a dark outline, a white halo and a gray
// shadow, scaled to fit box and placed in it by alignment. Strokes thickened
// by `embolden` of the line's height stand in for a bold face the font lacks.
void DrawTitleLine(QPainter &painter, const QString &text, const QFont &font, const QRectF &box,
                   Qt::Alignment alignment, qreal embolden = 0);
// The faces of the title's two lines.
QFont TitleLatinFont();
QFont TitleKanjiFont();
