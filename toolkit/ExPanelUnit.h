// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The base of every painted panel: white, borderless, painted by BackOnPaint.

#include "AccessibleUnit.h"

#include <QWidget>

#include <vector>

class QPainter;
class TPaintBox;

class TExPanel : public QWidget {
public:
    explicit TExPanel(QWidget *parent);  // 400 × 300, white

    // Paints the whole face on sender (the BackBox); the base draws nothing.
    virtual void BackOnPaint(QWidget *sender, QPainter &canvas);
    // The texts and pictures BackOnPaint draws, for screen readers, in
    // BackBox coordinates; the base paints nothing.
    virtual std::vector<TAccessibleItem> PaintedItems() const;
    QWidget *BackBox() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TPaintBox *backBox_;
};
