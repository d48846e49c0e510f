// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ControlAccessibility.h"

#include "toolkit/AccessibleUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAbstractItemView>
#include <QRegularExpression>

namespace {

// A paint box tells the items its owner paints.
class TAccessiblePaintBox : public TAccessibleItemHost {
public:
    explicit TAccessiblePaintBox(TPaintBox *box) : TAccessibleItemHost(box, QAccessible::Pane) {}

    int ItemCount() const override { return static_cast<int>(Items().size()); }
    TAccessibleItem Item(int index) const override { return Items().at(static_cast<size_t>(index)); }

private:
    std::vector<TAccessibleItem> Items() const
    {
        const auto *box = static_cast<const TPaintBox *>(widget());
        return box->OnDescribe ? box->OnDescribe() : std::vector<TAccessibleItem>{};
    }
};

// Hover labels and pictures act as links, play buttons as toggle buttons; a
// label without a click (the detail page's separator) is plain text, a
// picture without one a graphic. The role is read when asked: a click may
// be set after the interface exists. A text label also reads as text, line
// by line.
class TAccessibleControl : public QAccessibleWidget, public TReadOnlyText {
public:
    explicit TAccessibleControl(TExGraphicControl *control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override
    {
        if (dynamic_cast<const TPlayButton *>(Control()))
            return QAccessible::Button;
        if (Control()->OnClick)
            return QAccessible::Link;
        return dynamic_cast<const TExImage *>(Control()) ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *label = dynamic_cast<const TExLabel *>(widget()))
                return label->SpokenCaption();
        return QAccessibleWidget::text(t);
    }
    using TReadOnlyText::text;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hotTracked = Control()->Hover();
        if (const auto *button = dynamic_cast<const TPlayButton *>(Control())) {
            state.checkable = true;
            state.checked = button->Down();
            state.pressed = button->Down();
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && Label())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Control()->OnClick)
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && Control()->OnClick)
            RunPress([this] { Control()->Click(); });
        else
            QAccessibleWidget::doAction(name);
    }

    // The caption's painted lines, each a line of the text.
    QString Text() const override
    {
        const TExLabel *label = Label();
        return label ? label->Caption().split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))).join(u'\n') : QString();
    }
    QPoint TextOrigin() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
    QFont TextFont() const override { return widget()->font(); }

private:
    TExGraphicControl *Control() const { return static_cast<TExGraphicControl *>(widget()); }
    // A label that shows its caption, not an image.
    const TExLabel *Label() const
    {
        const auto *label = dynamic_cast<const TExLabel *>(widget());
        return label && !label->HasImage() ? label : nullptr;
    }
};

// A choice box reads by the prompt painted above it, its value (and text)
// the chosen item; its one child is its list, open or not. (Qt's own
// interface names a combo box by its item on Linux and leaves the prompt to
// a label widget's relation, which a painted prompt has not.)
class TAccessibleChoiceBox : public QAccessibleWidget, public TReadOnlyText {
public:
    explicit TAccessibleChoiceBox(TExComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    using TReadOnlyText::text;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.hasPopup = true;
        return state;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == Box()->view() ? 0 : -1;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            RunPress([this] { Box()->showPopup(); });
        else
            QAccessibleWidget::doAction(name);
    }

    QString Text() const override { return Box()->currentText(); }
    QPoint TextOrigin() const override { return Box()->mapToGlobal(Box()->FaceItemRect().topLeft()); }
    QFont TextFont() const override { return Box()->ItemFont(); }

private:
    TExComboBox *Box() const { return static_cast<TExComboBox *>(widget()); }
};

// The list of a choice box, open or not: one item per choice, the one the
// box shows (while open, the one the keys are on) selected; pressing an item
// chooses it. Qt's list tells the moves of the open list's current item.
class TAccessibleChoiceList : public TAccessibleItemHost {
public:
    TAccessibleChoiceList(QAbstractItemView *view, TExComboBox *box)
        : TAccessibleItemHost(view, QAccessible::List), box_(box)
    {
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(box_); }

    int ItemCount() const override { return box_ ? box_->count() : 0; }

    TAccessibleItem Item(int index) const override
    {
        const auto *view = static_cast<QAbstractItemView *>(widget());
        const int chosen = view->isVisible() ? view->currentIndex().row() : box_->currentIndex();
        TExComboBox *box = box_;
        const QRect place = view->visualRect(view->model()->index(index, box_->modelColumn()));
        TAccessibleItem item{QAccessible::ListItem,
                             box_->itemText(index),
                             {},
                             place.translated(view->viewport()->pos()),
                             false,
                             [box, index] {
                                 box->setCurrentIndex(index);
                                 box->hidePopup();
                             }};
        item.Selected = index == chosen;
        return item;
    }

    int ItemAt(QPoint point) const override
    {
        const auto *view = static_cast<QAbstractItemView *>(widget());
        return view->indexAt(view->viewport()->mapFrom(view, point)).row();
    }

private:
    QPointer<TExComboBox> box_;
};

// The choice box whose list view is, if any.
TExComboBox *ChoiceBoxOfList(QObject *view)
{
    for (QObject *up = view->parent(); up; up = up->parent())
        if (auto *box = dynamic_cast<TExComboBox *>(up))
            return box->view() == view ? box : nullptr;
    return nullptr;
}

QAccessibleInterface *ToolkitFactory(const QString &, QObject *object)
{
    if (auto *control = dynamic_cast<TExGraphicControl *>(object))
        return new TAccessibleControl(control);
    if (auto *box = dynamic_cast<TPaintBox *>(object))
        return new TAccessiblePaintBox(box);
    if (auto *choice = dynamic_cast<TExComboBox *>(object))
        return new TAccessibleChoiceBox(choice);
    if (auto *view = qobject_cast<QAbstractItemView *>(object))
        if (TExComboBox *owner = ChoiceBoxOfList(view))
            return new TAccessibleChoiceList(view, owner);
    // A window of ours that is a plain widget (the main window, the cover
    // viewer) is a frame, as readers expect of a top-level window.
    if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow()
        && object->metaObject() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallToolkitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ToolkitFactory);
        return true;
    }();
    (void)installed;
}
