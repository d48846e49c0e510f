// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search's two switches, items of the View menu after a separator:
// 「ひらがなとカタカナを区別しない」 and 「説明文も検索する」. Both start off
// and are kept in the user's settings beside the recent discs
// (shell/RecentDiscs.h), never on a disc.

#include <QObject>

#include <functional>

class QAction;
class QMenu;
struct TFilterRec;

class TSearchOptions : public QObject {
public:
    // Adds the separator and the switches to the menu, which owns them; the
    // switches show as the settings keep them.
    explicit TSearchOptions(QMenu *viewMenu);

    bool FoldKana() const;
    bool InDescription() const;
    // The switches' part of the criteria.
    void ApplyTo(TFilterRec &criteria) const;

    QAction *FoldKanaItem = nullptr;
    QAction *InDescriptionItem = nullptr;
    // After the user turned a switch (and it was kept).
    std::function<void()> OnChange;
};
