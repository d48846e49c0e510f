// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/ToolbarButton.h"

#include <QCursor>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

TToolbarButton::TToolbarButton(const QString &caption, QWidget *parent) : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    // Like the toolbar buttons of old, it never takes the focus: the Edit
    // menu then still finds the keyword box editing its selection.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TToolbarButton::SetDropDownMenu(QMenu *menu)
{
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    // The button is drawn anew as its menu goes, hot only if the pointer
    // is still on it.
    connect(menu, &QMenu::aboutToHide, this, qOverload<>(&QWidget::update));
}

void TToolbarButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The caption alone tells what the button opens.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    // While its menu held the pointer the button heard of no leaving: after
    // the menu it is hot only where the pointer really is.
    if (menu() && !rect().contains(mapFromGlobal(QCursor::pos())))
        option.state &= ~QStyle::State_MouseOver;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
