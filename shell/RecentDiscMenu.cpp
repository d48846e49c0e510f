// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RecentDiscMenu.h"

#include "platform/ErrorReport.h"
#include "shell/RecentDiscs.h"

#include <QStyleOptionMenuItem>

TRecentDiscMenu::TRecentDiscMenu(QWidget *parent) : QMenu(QStringLiteral("最近使ったディスク"), parent)
{
    Refresh();
}

void TRecentDiscMenu::Refresh()
{
    clear();
    gone_.clear();
    for (const QString &disc : TRecentDiscs().Items()) {
        // A path is shown as it is, an ampersand too.
        QAction *action = addAction(QString(disc).replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (IsGone(disc))
            gone_.insert(action);
        ConnectReported(action, &QAction::triggered, this, [this, disc] { DiscChosen(disc); });
    }
    menuAction()->setEnabled(!actions().isEmpty());
}

void TRecentDiscMenu::DiscChosen(const QString &disc)
{
    // The menu lists the discs afresh each time its parent menu opens.
    if (DropGoneDisc(disc))
        return;
    if (OnChooseDisc)
        OnChooseDisc(this, disc);
}

void TRecentDiscMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    if (!gone_.contains(action))
        return;
    // Under the pointer or the keyboard it is highlighted as any item, so
    // that the user sees where the choice stands, in the greyed text.
    const QColor greyed = option->palette.color(QPalette::Disabled, QPalette::Text);
    if (option->state & QStyle::State_Selected) {
        option->palette.setColor(QPalette::HighlightedText, greyed);
    } else {
        option->state &= ~QStyle::State_Enabled;
        option->palette.setCurrentColorGroup(QPalette::Disabled);
    }
}
