// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/MenuKeyCues.h"

#include "platform/ErrorReport.h"
#include "toolkit/FocusCues.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>

#include <map>

namespace {

struct TAccessLetter {
    QString Caption;  // without the letter
    QChar Letter;     // upper case
};

class TMenuKeyCues : public QObject {
public:
    explicit TMenuKeyCues(QMenu &menu) : QObject(&menu), menu_(menu)
    {
        ConnectReported(&menu, &QMenu::aboutToShow, this, [this] { ShowLetters(FocusCuesShown()); });
        menu.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        bool handled = false;
        if (event->type() == QEvent::KeyPress)
            ReportExceptions([&] { handled = ChooseByLetter(*static_cast<QKeyEvent *>(event)); });
        return handled;
    }

private:
    // Before the menu lays itself out: an item met for the first time gives
    // its letter.
    void ShowLetters(bool shown)
    {
        static const QRegularExpression withLetter(QStringLiteral("^(.*)\\(&(\\w)\\)$"));
        for (QAction *action : menu_.actions()) {
            auto known = letters_.find(action);
            if (known == letters_.end()) {
                const QRegularExpressionMatch match = withLetter.match(action->text());
                if (!match.hasMatch())
                    continue;
                known =
                    letters_.emplace(action, TAccessLetter{match.captured(1), match.captured(2).at(0).toUpper()}).first;
                connect(action, &QObject::destroyed, this, [this, action] { letters_.erase(action); });
            }
            const TAccessLetter &item = known->second;
            action->setText(shown ? QStringLiteral("%1(&%2)").arg(item.Caption, item.Letter) : item.Caption);
        }
    }

    // A letter the captions do not show still chooses its item, with the
    // modifiers the menu's own letters accept.
    bool ChooseByLetter(const QKeyEvent &key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::AltModifier);
        if (modifiers != Qt::NoModifier || key.text().size() != 1)
            return false;
        const QChar letter = key.text().at(0).toUpper();
        for (const auto &[action, item] : letters_) {
            if (item.Letter != letter || action->text() != item.Caption || !action->isEnabled() || !action->isVisible())
                continue;
            // Chosen as Enter chooses it, which closes the menu as a letter
            // does.
            menu_.setActiveAction(action);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&menu_, &enter);
            return true;
        }
        return false;
    }

    QMenu &menu_;
    std::map<QAction *, TAccessLetter> letters_;
};

}  // namespace

void HideAccessLettersFromTheMouse(QMenu &menu)
{
    new TMenuKeyCues(menu);
}
