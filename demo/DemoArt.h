// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pictures of the demo disc, drawn with Qt's painter: small game scenes
// for title pictures, stills and movie frames, and the box covers.

#include "demo/DemoTitles.h"

#include <QImage>
#include <QPainter>
#include <QRect>

// A game scene of the motif in the rectangle; `time` in seconds moves it.
void DrawScene(QPainter &painter, const QRect &area, TSceneMotif motif, int hue, double time);

// The series' title picture: a scene with its name below, in 256 colours.
QImage DrawTitlePicture(const TDemoSeries &series);
// The front of the box (300 x 200) and its back (300 x 150).
QImage DrawFrontCover(const TDemoSeries &series);
QImage DrawBackCover(const TDemoSeries &series);
// A still of the media list: a scene at its own size.
QImage DrawStill(TSceneMotif motif, int hue, const QSize &size);
