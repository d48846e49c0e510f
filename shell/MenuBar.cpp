// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MenuBar.h"

#include "platform/ErrorReport.h"
#include "shell/ToolbarButton.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace {

// The menu bar that panel carries, if any.
TMenuBar *MenuBarOf(QObject *panel)
{
    for (QObject *child : panel->children())
        if (auto *bar = dynamic_cast<TMenuBar *>(child))
            return bar;
    return nullptr;
}

// The first item a menu opened by the keyboard starts on.
QAction *FirstItem(QMenu *menu)
{
    for (QAction *action : menu->actions())
        if (action->isEnabled() && action->isVisible() && !action->isSeparator())
            return action;
    return nullptr;
}

// The panel: a menu bar whose items are its menu buttons.
class TAccessibleMenuBar : public QAccessibleWidget {
public:
    TAccessibleMenuBar(QWidget *panel, TMenuBar *bar) : QAccessibleWidget(panel, QAccessible::MenuBar), bar_(bar) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("メニュー バー");
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return static_cast<int>(bar_->Buttons().size()); }
    QAccessibleInterface *child(int index) const override
    {
        return index >= 0 && index < childCount()
                   ? QAccessible::queryAccessibleInterface(bar_->Buttons()[static_cast<size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto &buttons = bar_->Buttons();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (child && child->object() == buttons[i])
                return static_cast<int>(i);
        return -1;
    }

private:
    TMenuBar *bar_;
};

// A menu button: an item of the menu bar, named by its caption, with its
// Alt key as its shortcut and its menu (Qt's, with the items and their
// shortcuts) as its child.
class TAccessibleMenuButton : public TAccessiblePopupHost {
public:
    explicit TAccessibleMenuButton(TToolbarButton *button) : TAccessiblePopupHost(button, QAccessible::MenuItem) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return QString(Button()->text()).remove(u'&');
        case QAccessible::Accelerator: return Shortcut();
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        return Button()->isEnabled() ? QStringList{pressAction(), showMenuAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name != pressAction() && name != showMenuAction())
            return;
        // Opened after the reader's call returns.
        TToolbarButton *button = Button();
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (TMenuBar *bar = MenuBarOf(button->parent())) {
                    const auto &buttons = bar->Buttons();
                    const auto at = std::find(buttons.begin(), buttons.end(), button);
                    ReportExceptions([&] { bar->OpenMenu(static_cast<int>(at - buttons.begin())); });
                }
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == pressAction() || name == showMenuAction() ? QStringList{Shortcut()} : QStringList{};
    }

protected:
    QWidget *Popup() const override { return Button()->menu(); }

private:
    TToolbarButton *Button() const { return static_cast<TToolbarButton *>(widget()); }
    QString Shortcut() const { return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText); }
};

QAccessibleInterface *MenuBarFactory(const QString &, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    if (TMenuBar *bar = MenuBarOf(object))
        return new TAccessibleMenuBar(static_cast<QWidget *>(object), bar);
    if (auto *button = dynamic_cast<TToolbarButton *>(object);
        button && button->parent() && MenuBarOf(button->parent()))
        return new TAccessibleMenuButton(button);
    return nullptr;
}

}  // namespace

TMenuBar::TMenuBar(QWidget *panel, std::vector<TToolbarButton *> buttons)
    : QObject(panel), panel_(panel), buttons_(std::move(buttons))
{
    // What Qt told of the panel and its buttons before they were a menu bar
    // (a button's caption is told as it is set) is dropped: readers get the
    // menu bar's interfaces from now on.
    std::vector<QObject *> parts{panel_};
    parts.insert(parts.end(), buttons_.begin(), buttons_.end());
    for (QObject *part : parts)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(part)));
    for (TToolbarButton *button : buttons_) {
        menus_.push_back(button->menu());
        button->menu()->installEventFilter(this);
        // A menu the keyboard opened holds its button down until it closes.
        connect(button->menu(), &QMenu::aboutToHide, button, [button] { button->setDown(false); });
    }
    qApp->installEventFilter(this);
}

void TMenuBar::OpenMenu(int index, int step)
{
    const int count = static_cast<int>(buttons_.size());
    for (int tried = 0; tried < count; ++tried, index += step) {
        TToolbarButton *button = buttons_[static_cast<size_t>((index % count + count) % count)];
        if (!button->isEnabled())
            continue;
        // The keyboard is at work: the menu starts on its first item.
        ShowFocusCues(true);
        button->setDown(true);
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        return;
    }
}

// Compares addresses only: the filter also sees the events of buttons that
// are being destroyed.
int TMenuBar::IndexOfMenu(const QObject *menu) const
{
    const auto found = std::find(menus_.begin(), menus_.end(), menu);
    return found != menus_.end() ? static_cast<int>(found - menus_.begin()) : -1;
}

bool TMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    ReportExceptions([&] {
        // The type first: a menu being destroyed is no QMenu any more, and
        // sends neither of these.
        const bool shownOrKey = event->type() == QEvent::Show || event->type() == QEvent::KeyPress;
        if (const int index = IndexOfMenu(watched); index >= 0) {
            if (!shownOrKey)
                return;
            auto *menu = static_cast<QMenu *>(watched);
            if (event->type() == QEvent::Show && FocusCuesShown()) {
                // After the menu's own showing, which starts with no item.
                QMetaObject::invokeMethod(
                    menu,
                    [menu] {
                        if (menu->isVisible() && !menu->activeAction())
                            menu->setActiveAction(FirstItem(menu));
                    },
                    Qt::QueuedConnection);
            } else if (event->type() == QEvent::KeyPress) {
                const auto *key = static_cast<QKeyEvent *>(event);
                const bool across = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
                // Right on an item with a menu of its own opens that menu.
                const bool intoSubmenu =
                    key->key() == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu();
                if (across && !intoSubmenu && key->modifiers() == Qt::NoModifier) {
                    const int step = key->key() == Qt::Key_Right ? 1 : -1;
                    menu->hide();
                    OpenMenu(index + step, step);
                    handled = true;
                }
            }
        } else {
            handled = WindowKey(event);
        }
    });
    return handled;
}

// F10, or Alt pressed and let go with no other key between, in the panel's
// window open the first menu.
bool TMenuBar::WindowKey(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        altAlone_ = false;
        return false;
    }
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != panel_->window())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // A key that a shortcut takes reaches no one as a key press.
        if (key->key() != Qt::Key_Alt)
            altAlone_ = false;
    } else if (type == QEvent::KeyPress) {
        altAlone_ = key->key() == Qt::Key_Alt && !(key->modifiers() & ~Qt::AltModifier);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            OpenMenu(0);
            return true;
        }
    } else if (key->key() == Qt::Key_Alt && altAlone_) {
        altAlone_ = false;
        OpenMenu(0);
        return true;
    }
    return false;
}

void InstallMenuBarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(MenuBarFactory);
        return true;
    }();
    (void)installed;
}
