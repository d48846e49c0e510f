// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PlayButtonUnit.h"

#include "toolkit/DMUnit.h"

#include <QAccessible>
#include <QPainter>

// Draws one of four images, chosen from the hover state kept by the base class and its own down
// state. A click runs the owner's handler first and then flips the state through SetDown, which
// repaints and tells screen readers.
TPlayButton::TPlayButton(QWidget *parent) : TExGraphicControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPlayButton::SetDown(bool value)
{
    const bool changed = value != down_;
    down_ = value;
    repaint();
    if (changed && QAccessible::isActive()) {
        QAccessible::State pressed;
        pressed.checked = true;
        QAccessibleStateChangeEvent notice(this, pressed);
        QAccessible::updateAccessibility(&notice);
    }
}

void TPlayButton::SetImageList(const TImageList *list)
{
    imageList_ = list;
    if (list)
        resize(list->Width(), list->Height());
}

void TPlayButton::Click()
{
    // The owner's handler sees the state from before the click.
    TExGraphicControl::Click();
    SetDown(!down_);
}

void TPlayButton::paintEvent(QPaintEvent *)
{
    if (!imageList_)
        return;
    QPainter canvas(this);
    // With ImageBase 4, hovered and down gives 4 + 1 + 2 = 7.
    imageList_->Draw(canvas, 0, 0, ImageBase + (Hover() ? 1 : 0) + (down_ ? 2 : 0));
    PaintFocusMark(canvas);
}
