// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/AccessibleUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Presses run the control's own click, reporting what it throws.
void Press(const std::function<void()> &press)
{
    if (press)
        ReportExceptions(press);
}

// A text as readers read it: by character, word and line (lines end at
// "\n"), with where each character lies. It cannot be selected or edited.
class TReadOnlyText : public QAccessibleTextInterface {
public:
    // The text, and where and in which font its first line starts on the
    // screen; further lines follow one line height below.
    virtual QString Text() const = 0;
    virtual QPoint TextOrigin() const = 0;
    virtual QFont TextFont() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = Text();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end =
            endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }

    int characterCount() const override { return static_cast<int>(Text().size()); }

    QRect characterRect(int offset) const override
    {
        const QString all = Text();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics(TextFont());
        // (A search from -1 would start at the end.)
        const int lineStart = offset > 0 ? static_cast<int>(all.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
        const int line = static_cast<int>(all.left(lineStart).count(u'\n'));
        const int x = metrics.horizontalAdvance(all.mid(lineStart, offset - lineStart));
        const int width = all.at(offset) == u'\n' ? 0 : metrics.horizontalAdvance(all.at(offset));
        return QRect(TextOrigin() + QPoint(x, line * metrics.height()), QSize(width, metrics.height()));
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        for (int offset = 0, count = characterCount(); offset < count; ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }

    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

bool IsText(QAccessible::Role role)
{
    return role == QAccessible::StaticText || role == QAccessible::Heading;
}

// One painted item of a host, asked of the host each time, so it always
// tells what the host paints now. The items of a host that is a table are
// its cells, one per row.
class TAccessibleElement : public QAccessibleInterface,
                           public QAccessibleActionInterface,
                           public QAccessibleTableCellInterface,
                           public TReadOnlyText {
public:
    TAccessibleElement(QWidget *host, int index) : host_(host), index_(index) {}

    int Index() const { return index_; }

    bool isValid() const override { return Host() && index_ < Host()->ItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return host_ ? host_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return Host(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return Item().Name;
        case QAccessible::Description: return Item().Description;
        default: return {};
        }
    }
    using TReadOnlyText::text;

    QRect rect() const override
    {
        const QRect local = Item().Rect;
        return host_ ? QRect(host_->mapToGlobal(local.topLeft()), local.size()) : QRect();
    }

    QAccessible::Role role() const override { return Item().Role; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TAccessibleItem item = Item();
        state.invisible = !host_ || !host_->isVisible();
        state.hotTracked = item.Hot;
        if (item.Role == QAccessible::ListItem) {
            state.selectable = true;
            state.focusable = true;
            state.selected = item.Selected;
            state.focused = item.Selected && host_ && host_->hasFocus();
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface *>(this);
        case QAccessible::TableCellInterface:
            return Host() && Host()->tableInterface() ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
        case QAccessible::TextInterface:
            return IsText(role()) ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
        default: return nullptr;
        }
    }

    QStringList actionNames() const override { return Item().Press ? QStringList{pressAction()} : QStringList{}; }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            Press(Item().Press);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    bool isSelected() const override { return Item().Selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return index_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return Host(); }

    QString Text() const override { return Item().Name; }
    QPoint TextOrigin() const override { return rect().topLeft(); }
    QFont TextFont() const override { return Item().Font; }

private:
    TAccessibleItemHost *Host() const
    {
        return host_ ? static_cast<TAccessibleItemHost *>(QAccessible::queryAccessibleInterface(host_)) : nullptr;
    }

    TAccessibleItem Item() const
    {
        const TAccessibleItemHost *host = Host();
        return host && index_ < host->ItemCount() ? host->Item(index_) : TAccessibleItem{};
    }

    QPointer<QWidget> host_;
    int index_;
};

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
            Press([this] { Control()->Click(); });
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
            Press([this] { Box()->showPopup(); });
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

TAccessibleItem PaintedText(const QFont &font, int points, QPoint at, const QString &text)
{
    QFont sized = font;
    SetFontSize(sized, points);
    const QFontMetrics metrics(sized);
    TAccessibleItem item{QAccessible::StaticText,
                         text,
                         {},
                         QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
                         false,
                         {}};
    item.Font = sized;
    return item;
}

TAccessibleItem PaintedPicture(QPoint at, QSize size, const QString &name)
{
    return {QAccessible::Graphic, name, {}, QRect(at, size), false, {}};
}

void InstallToolkitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ToolkitFactory);
        return true;
    }();
    (void)installed;
}

void NotifyItemFocus(QWidget *host, int index)
{
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent focus(host, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

void NotifyItemSelected(QWidget *host, int index, bool selected)
{
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent selection(host, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

void NotifyItemsReset(QWidget *host)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent reset(host, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    QAccessibleEvent renamed(host, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

TAccessibleItemHost::TAccessibleItemHost(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

TAccessibleItemHost::~TAccessibleItemHost()
{
    ForgetItems();
}

void TAccessibleItemHost::ForgetItems()
{
    for (const auto &known : children_)
        QAccessible::deleteAccessibleInterface(known.second.Id);
    children_.clear();
}

int TAccessibleItemHost::ItemAt(QPoint point) const
{
    for (int i = 0, count = ItemCount(); i < count; ++i)
        if (Item(i).Rect.contains(point))
            return i;
    return -1;
}

int TAccessibleItemHost::childCount() const
{
    return ItemCount();
}

// A child is kept while its item reads the same; an item that now stands
// for something else gets a new child, so that no reader goes on with what
// it learnt of the old one.
QAccessibleInterface *TAccessibleItemHost::child(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    const TAccessibleItem item = Item(index);
    auto known = children_.find(index);
    if (known != children_.end()
        && (known->second.Role != item.Role || known->second.Name != item.Name
            || known->second.Description != item.Description)) {
        QAccessible::deleteAccessibleInterface(known->second.Id);
        children_.erase(known);
        known = children_.end();
    }
    if (known == children_.end()) {
        auto *element = new TAccessibleElement(widget(), index);
        known = children_
                    .emplace(index, TKnownItem{QAccessible::registerAccessibleInterface(element), item.Role, item.Name,
                                               item.Description})
                    .first;
    }
    return QAccessible::accessibleInterface(known->second.Id);
}

int TAccessibleItemHost::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *element = dynamic_cast<const TAccessibleElement *>(child);
    return element && element->parent() == this ? element->Index() : -1;
}

QAccessibleInterface *TAccessibleItemHost::childAt(int x, int y) const
{
    return child(ItemAt(widget()->mapFromGlobal(QPoint(x, y))));
}
