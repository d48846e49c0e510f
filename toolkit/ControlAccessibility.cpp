// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ControlAccessibility.h"

#include "toolkit/AccessibleUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PlayButtonUnit.h"
#include "toolkit/ReadableTextUnit.h"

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

// Hover labels and pictures act as links, play buttons as toggles; a label
// without a click (the detail page's separator) is plain text, a picture
// without one a graphic. Qt 6.4's AT-SPI bridge has no toggle-button role and
// readers voice no state of a push button: a play button is a check box,
// checked while it plays, the toggle whose state readers speak. The role is read when asked: a click may
// be set after the interface exists. A text label also reads as text, line
// by line.
class TAccessibleControl : public QAccessibleWidget, public TReadOnlyText {
public:
    explicit TAccessibleControl(TExGraphicControl *control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override
    {
        if (dynamic_cast<const TPlayButton *>(Control()))
            return QAccessible::CheckBox;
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
class TAccessibleChoiceBox : public TAccessiblePopupHost, public TReadOnlyText {
public:
    explicit TAccessibleChoiceBox(TExComboBox *box) : TAccessiblePopupHost(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    using TReadOnlyText::text;

    QAccessible::State state() const override
    {
        QAccessible::State state = TAccessiblePopupHost::state();
        state.expandable = true;
        state.collapsed = !state.expanded;
        return state;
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

protected:
    QWidget *Popup() const override { return Box()->view(); }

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

// The keyword box's painted face, which holds the focus while the box rests:
// to a reader the edit box itself, an editable text with the edit box's name,
// text and caret, so that the box reads the same at rest and while editing.
// (Its own focus event, when it hands the focus on to the edit box, is
// dropped: see TExEdit.)
class TAccessibleEditFace : public QAccessibleWidget {
public:
    TAccessibleEditFace(QWidget *face, TExEdit *edit) : QAccessibleWidget(face, QAccessible::EditableText), edit_(edit)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && Edit())
            return Edit()->text(t);
        if (t == QAccessible::Value && Edit())
            return Edit()->text(t);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.focusable = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if ((type == QAccessible::TextInterface || type == QAccessible::EditableTextInterface) && Edit())
            return Edit()->interface_cast(type);
        return QAccessibleWidget::interface_cast(type);
    }

private:
    QAccessibleInterface *Edit() const { return edit_ ? QAccessible::queryAccessibleInterface(edit_) : nullptr; }

    QPointer<TExEdit> edit_;
};

// A readable text's stop: a read-only text whose caret is the stop's, so
// that readers read it by character, word and line as the caret moves, and
// from the caret on (a reader's Say All).
class TAccessibleReadableText : public QAccessibleWidget, public TReadOnlyText {
public:
    explicit TAccessibleReadableText(TReadableText *stop) : QAccessibleWidget(stop, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.focusable = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    using QAccessibleWidget::text;
    using TReadOnlyText::text;

    int cursorPosition() const override { return Stop()->Caret(); }
    void setCursorPosition(int position) override { Stop()->SetCaret(position); }

    QString Text() const override { return Stop()->Text(); }
    QPoint TextOrigin() const override { return widget()->mapToGlobal(QPoint(0, 0)); }
    QFont TextFont() const override { return Stop()->TextFont(); }

private:
    TReadableText *Stop() const { return static_cast<TReadableText *>(widget()); }
};

// The keyword box whose face box is, if any.
TExEdit *EditOfFace(QObject *box)
{
    if (box->parent())
        for (QObject *sibling : box->parent()->children())
            if (auto *edit = dynamic_cast<TExEdit *>(sibling); edit && edit->FaceBox() == box)
                return edit;
    return nullptr;
}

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
    if (auto *box = dynamic_cast<TPaintBox *>(object)) {
        if (TExEdit *edit = EditOfFace(box))
            return new TAccessibleEditFace(box, edit);
        return new TAccessiblePaintBox(box);
    }
    if (auto *stop = dynamic_cast<TReadableText *>(object))
        return new TAccessibleReadableText(stop);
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
