// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SearchOptions.h"

#include "catalog/FilterRec.h"
#include "platform/ErrorReport.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {

const QString FoldKanaKey = QStringLiteral("Search/FoldKana");
const QString InDescriptionKey = QStringLiteral("Search/InDescription");

// The organisation and application the recent discs are kept under.
const QString SettingsName = QStringLiteral("sorvanto");

}  // namespace

// The captions carry mnemonics as the menu's other items do (K for kana, S
// for setsumei); a checkable item is a check menu item to readers, named by
// its caption and checked while it is on.
TSearchOptions::TSearchOptions(QMenu *viewMenu) : QObject(viewMenu)
{
    viewMenu->addSeparator();
    const QSettings settings(SettingsName, SettingsName);
    const auto addSwitch = [&](const char16_t *caption, const QString &key) {
        QAction *item = viewMenu->addAction(QString::fromUtf16(caption));
        item->setCheckable(true);
        item->setChecked(settings.value(key, false).toBool());
        ConnectReported(item, &QAction::toggled, this, [this, key](bool on) {
            QSettings(SettingsName, SettingsName).setValue(key, on);
            if (OnChange)
                OnChange();
        });
        return item;
    };
    FoldKanaItem = addSwitch(u"ひらがなとカタカナを区別しない(&K)", FoldKanaKey);
    InDescriptionItem = addSwitch(u"説明文も検索する(&S)", InDescriptionKey);
}

bool TSearchOptions::FoldKana() const
{
    return FoldKanaItem->isChecked();
}

bool TSearchOptions::InDescription() const
{
    return InDescriptionItem->isChecked();
}

void TSearchOptions::ApplyTo(TFilterRec &criteria) const
{
    criteria.FoldKana = FoldKana();
    criteria.InDescription = InDescription();
}
