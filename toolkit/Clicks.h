// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A click as the platform's controls count it: the left button pressed on a
// control and released over it.

#include <QMouseEvent>
#include <QWidget>

class TClickTracker {
public:
    void Press(QMouseEvent *event)
    {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }

    // True when this release ends a click on control.
    bool Release(const QWidget &control, QMouseEvent *event)
    {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && control.rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        return click;
    }

private:
    bool pressed_ = false;
};
