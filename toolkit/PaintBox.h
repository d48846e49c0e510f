// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A paint box: a child widget that only paints, through its owner's
// operation, and reports clicks. Pages and panels paint their backgrounds
// with it; the keyword box paints its face with it.

#include "AccessibleUnit.h"
#include "Clicks.h"
#include "Events.h"

#include <QWidget>

#include <functional>

class QPainter;

class TPaintBox : public QWidget {
public:
    explicit TPaintBox(QWidget *parent);

    // Runs for every paint with a painter over the box; the painter starts
    // with the box's font and a white brush.
    std::function<void(QWidget *sender, QPainter &canvas)> OnPaint;
    // A left-button press and release over the box.
    TNotifyEvent OnClick;
    // What the box paints, for screen readers.
    std::function<std::vector<TAccessibleItem>()> OnDescribe;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TClickTracker clicks_;
};
