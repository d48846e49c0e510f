// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ExPanelUnit.h"

#include "toolkit/HouseColours.h"
#include "toolkit/PaintBox.h"

TExPanel::TExPanel(QWidget *parent) : QWidget(parent)
{
    resize(400, 300);
    FillWhite(*this);

    // The paint box fills the panel and is its first child, so every later
    // child lies above the painted face.
    backBox_ = new TPaintBox(this);
    backBox_->setGeometry(rect());
    backBox_->OnPaint = [this](QWidget *sender, QPainter &canvas) { BackOnPaint(sender, canvas); };
    backBox_->OnDescribe = [this] { return PaintedItems(); };
}

void TExPanel::BackOnPaint(QWidget *, QPainter &) {}

std::vector<TAccessibleItem> TExPanel::PaintedItems() const
{
    return {};
}

QWidget *TExPanel::BackBox() const
{
    return backBox_;
}

void TExPanel::resizeEvent(QResizeEvent *event)
{
    backBox_->setGeometry(rect());
    QWidget::resizeEvent(event);
}
