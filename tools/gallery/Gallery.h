// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The gallery's exhibits: each renders one piece of the toolkit to an image.
// A source file of the gallery adds its own with a shelf:
//
//     static const TShelf Shelf{{"label-hovered", &LabelHovered}, ...};

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class TImageList;

struct TExhibit {
    QString name;  // file name without ".png"
    std::function<QImage()> render;
};

class TShelf {
public:
    TShelf(std::initializer_list<TExhibit> exhibits);
};

// Every exhibit of every shelf, in the order the shelves were built.
const std::vector<TExhibit> &Exhibits();

// The images of a list side by side, `gap` pixels apart, over a checkerboard
// that shows their transparent pixels.
QImage ShowImageList(const TImageList &list, int gap = 4);
// An image on a plain background, `margin` pixels all round.
QImage OnBackground(const QImage &image, const QColor &background, int margin = 8);
