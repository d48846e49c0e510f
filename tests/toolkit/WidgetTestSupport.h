// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Shared pieces of the toolkit's widget tests.

#include "platform/Fonts.h"
#include "toolkit/DMUnit.h"
#include "toolkit/HouseColours.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A white top-level window standing in for the main window's central area,
// with the main window's font.
class THostWindow : public QWidget {
public:
    explicit THostWindow(QSize size = QSize(400, 300))
    {
        setFont(WindowFont());
        FillWhite(*this);
        resize(size);
    }

    // Shown, exposed and active, so that focus and pointer notices work.
    // Like the main window, which gives the focus to the page in front, the
    // host keeps the focus itself: no control takes it by the activation.
    void ShowActive()
    {
        setFocus();
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
};

// A control (TExGraphicControl, TScrollPage) that counts the pointer's
// crossings it is told of.
template <class Control>
class TCrossingCounter : public Control {
public:
    using Control::Control;
    void DoMouseEnter() override { ++Enters; }
    void DoMouseLeave() override { ++Leaves; }
    int Enters = 0;
    int Leaves = 0;
};

inline QColor Pixel(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline QImage Grab(QWidget *widget, const QRect &area = QRect(QPoint(0, 0), QSize(-1, -1)))
{
    return widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// An image of the given size, white, with `draw` run on it.
template <typename Draw>
QImage Drawn(QSize size, Draw draw)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter canvas(&image);
    draw(canvas);
    return image;
}

// How many pixels of the image have exactly this colour.
inline int CountColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}
