// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool panel's menu buttons as the window's menu bar. For the keyboard:
// F10 and Alt pressed alone open the first menu, Left and Right go from an
// open menu to the next enabled one, and a menu opened while the keyboard is
// in use starts on its first item. For screen readers the panel is a menu
// bar whose items are the buttons, each with its menu, as Qt's own menu bar
// tells itself.

#include <QObject>

#include <vector>

class QMenu;
class QWidget;
class TToolbarButton;

class TMenuBar : public QObject {
public:
    // Over the menu buttons of panel, left to right; owned by the panel.
    TMenuBar(QWidget *panel, std::vector<TToolbarButton *> buttons);

    // Opens the menu of button `index`, or when that button is disabled the
    // next enabled one in the direction of `step` (1 or -1), as the keyboard
    // opens it: below its button, the button held down.
    void OpenMenu(int index, int step = 1);
    const std::vector<TToolbarButton *> &Buttons() const { return buttons_; }

protected:
    // F10 and a lone Alt in the panel's window; Left and Right in an open
    // menu; a menu showing while the keyboard is in use.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int IndexOfMenu(const QObject *menu) const;
    bool WindowKey(QEvent *event);

    QWidget *panel_;
    std::vector<TToolbarButton *> buttons_;
    std::vector<const QMenu *> menus_;  // of the buttons, in their order
    bool altAlone_ = false;
};

// Installs the interfaces readers find the menu bar by. Call once the
// application exists, before the menu bar's buttons are made.
void InstallMenuBarAccessibility();
