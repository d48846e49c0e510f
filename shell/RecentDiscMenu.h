// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's submenu of the recent discs, each shown by its path,
// newest first.

#include <QMenu>
#include <QSet>
#include <QString>

#include <functional>

class TRecentDiscMenu : public QMenu {
public:
    explicit TRecentDiscMenu(QWidget *parent);

    // Raised with the disc the user chose. A disc that has gone is greyed
    // yet can be chosen: choosing it takes it out of the list with a
    // message, and raises nothing.
    std::function<void(QObject *sender, const QString &disc)> OnChooseDisc;

    // Lists the recent discs as they are now; the menu's own item in its
    // parent menu is enabled only while there is one. Called whenever the
    // parent menu opens.
    void Refresh();

protected:
    // A disc that has gone looks disabled.
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    void DiscChosen(const QString &disc);

    QSet<const QAction *> gone_;
};
