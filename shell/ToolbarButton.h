// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A toolbar button of the main window: raised while the pointer is over it;
// a button with a menu pops the menu up as soon as it is pressed.

#include <QToolButton>

class TToolbarButton : public QToolButton {
public:
    TToolbarButton(const QString &caption, QWidget *parent);
    // Pops up menu when pressed, without the style's menu arrow.
    void SetDropDownMenu(QMenu *menu);

protected:
    void paintEvent(QPaintEvent *event) override;
};
