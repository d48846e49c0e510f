// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/AccessibleUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"

#include <QAccessibleActionInterface>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontMetrics>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Presents what widgets paint themselves to Qt's accessibility layer as child objects with a name,
// place, state and press. A host makes an element per item when `child` is asked for it and
// remembers its id; the element stores just the widget and an index, and fetches the item from the
// host again for every answer. Reading by character, word or line is worked out in `TReadOnlyText`
// from a string, an origin and a font. The notify functions send events while accessibility is
// active; page visibility goes straight to the accessibility bus, and dropping a focus event swaps
// Qt's update handler for a short while.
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

    // Turns false when the widget is gone or the host's list has shrunk to index_ items or fewer;
    // the element itself stays until its host deletes it by id.
    bool isValid() const override { return Host() && index_ < Host()->ItemCount(); }
    // A painted item has no QObject behind it. NotifyPageShown relies on this null to tell painted
    // items from child widgets.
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
        // Asked once, so that the flags below describe the same moment.
        const TAccessibleItem item = Item();
        state.invisible = !host_ || !host_->isVisible();
        state.hotTracked = item.Hot;
        if (item.Role == QAccessible::ListItem) {
            state.selectable = true;
            state.focusable = true;
            state.selected = item.Selected;
            // A row cannot hold the keyboard focus itself: it counts as focused while it is the
            // selected one and the host widget has the focus.
            state.focused = item.Selected && host_ && host_->hasFocus();
        }
        return state;
    }

    // The result travels as a void pointer, so each case must first cast to the exact base asked
    // for: with several bases, their parts lie at different addresses within the object.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface *>(this);
        case QAccessible::TableCellInterface:
            // A row is offered as a table cell just when its host is a table too; in a plain list
            // the same element is no cell.
            return Host() && Host()->tableInterface() ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
        case QAccessible::TextInterface:
            return IsText(role()) ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
        default: return nullptr;
        }
    }

    QStringList actionNames() const override { return Item().Press ? QStringList{pressAction()} : QStringList{}; }

    void doAction(const QString &name) override
    {
        // The press is fetched at this moment. If the item has gone meanwhile, Item() gives an
        // empty function and RunPress does nothing.
        if (name == pressAction())
            RunPress(Item().Press);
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
        // The cast is unchecked. It relies on the widget's interface being a TAccessibleItemHost:
        // elements are made in TAccessibleItemHost::child alone, with that host's own widget.
        return host_ ? static_cast<TAccessibleItemHost *>(QAccessible::queryAccessibleInterface(host_)) : nullptr;
    }

    TAccessibleItem Item() const
    {
        const TAccessibleItemHost *host = Host();
        // Hosts may index their items directly, so a stale index must not reach them. The default
        // item stands in: no name, an empty rectangle and nothing to press.
        return host && index_ < host->ItemCount() ? host->Item(index_) : TAccessibleItem{};
    }

    // Guarded, since a reader may still ask an element after its widget was destroyed.
    QPointer<QWidget> host_;
    int index_;
};

}  // namespace

TAccessibleItem PaintedText(const QFont &font, int points, QPoint at, const QString &text)
{
    QFont sized = font;
    // The size must be set before the metrics are taken, or the rectangle would fit another font
    // size. A text 80 wide and 16 high at (10, 20) gets the rectangle (10, 20, 80, 16).
    SetFontSize(sized, points);
    const QFontMetrics metrics(sized);
    TAccessibleItem item{QAccessible::StaticText,
                         text,
                         {},
                         QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
                         false,
                         {}};
    // Kept with the size applied, so that characterRect measures with the font the rectangle was
    // made from.
    item.Font = sized;
    return item;
}

TAccessibleItem PaintedPicture(QPoint at, QSize size, const QString &name)
{
    return {QAccessible::Graphic, name, {}, QRect(at, size), false, {}};
}

void RunPress(const std::function<void()> &press)
{
    if (press)
        ReportExceptions(press);
}

void NotifyItemFocus(QWidget *host, int index)
{
    // A negative index, such as ItemAt's -1, means no item. Passed on, it would make the event
    // speak of the host itself, as -1 is Qt's mark for an event without a child.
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
    // The reset speaks of the rows; the host's own name needs an event of its own.
    QAccessibleEvent renamed(host, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

namespace {

// The painted items told of each widget when a page shows: a list's rows
// past these lie beyond its view.
constexpr int ItemsTold = 64;

// Qt's own connection to the accessibility bus (its bridge names it so), on
// which readers know the program's objects.
QDBusConnection AccessibilityBus()
{
    return QDBusConnection(QStringLiteral("a11y"));
}

// One state of an object, as Qt's bridge sends a state: its path is the
// interface's id under the bridge's prefix.
void SendState(QDBusConnection &bus, QAccessibleInterface *iface, const QString &state, bool on)
{
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    // The body keeps the order and types AT-SPI expects of an object event: the state's name, two
    // integers, a variant and a map. The first integer carries on or off; what follows it is
    // filler here.
    signal << state << (on ? 1 : 0) << 0 << QVariant::fromValue(QDBusVariant(0)) << QVariantMap();
    bus.send(signal);
}

}  // namespace

void NotifyPageShown(QWidget *page, bool shown)
{
    if (!QAccessible::isActive())
        return;
    QDBusConnection bus = AccessibilityBus();
    if (!bus.isConnected())
        return;
    const auto tell = [&](QAccessibleInterface *iface) {
        SendState(bus, iface, QStringLiteral("visible"), shown);
        SendState(bus, iface, QStringLiteral("showing"), shown);
    };
    // The search takes in widgets at any depth but not the page itself, which is put in front and
    // so told first.
    QList<QWidget *> widgets = page->findChildren<QWidget *>();
    widgets.prepend(page);
    for (QWidget *widget : widgets) {
        // A widget is visible only if its ancestors are, so with shown true this must be called
        // after the page has really been shown; earlier, every widget would be skipped. On leaving
        // there is no such test, and widgets already hidden are told as well.
        if (shown && !widget->isVisible())
            continue;  // hidden on the page: still not visible
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface)
            continue;
        // The widget goes first, then its leading items: of 200 rows, 0 to 63 are told. Asking for
        // a child creates and registers it, so the limit also bounds how many elements are made
        // here.
        tell(iface);
        // Painted items: Qt tells nothing of them.
        for (int i = 0, count = std::min(iface->childCount(), ItemsTold); i < count; ++i)
            if (QAccessibleInterface *item = iface->child(i); item && !item->object())
                tell(item);
    }
}

namespace {

// The object whose focus event is dropped, while the drop lasts, and the
// update handler installed before it (none: Qt's bridge).
QPointer<QObject> &DroppedFocus()
{
    static QPointer<QObject> object;
    return object;
}

QAccessible::UpdateHandler &HandlerBeforeDrop()
{
    static QAccessible::UpdateHandler handler = nullptr;
    return handler;
}

// A null object is the sign that no drop is under way; the handler that was there before takes
// over again.
void EndFocusDrop()
{
    DroppedFocus() = nullptr;
    QAccessible::installUpdateHandler(HandlerBeforeDrop());
}

// The update handler while a drop lasts: the dropped object's focus event
// ends the drop unsent; any other event goes on as before the drop, to the
// handler then installed or through Qt's own path to its bridge.
void DropFocusHandler(QAccessibleEvent *event)
{
    QObject *dropped = DroppedFocus();
    if (event->type() == QAccessible::Focus && dropped && event->object() == dropped) {
        EndFocusDrop();
        return;
    }
    if (QAccessible::UpdateHandler before = HandlerBeforeDrop()) {
        before(event);
        return;
    }
    // With our handler still installed, updateAccessibility would call this function again without
    // end. Taking it out for the one call lets the event reach Qt's own path.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    // Put back only while the drop lasts; otherwise it would return after EndFocusDrop had removed
    // it.
    if (DroppedFocus())
        QAccessible::installUpdateHandler(DropFocusHandler);
}

}  // namespace

void DropFocusEventOf(QObject *object)
{
    // One drop at a time: a second one would save DropFocusHandler as its own predecessor, and
    // passing an event on would then call itself forever.
    if (!QAccessible::isActive() || DroppedFocus())
        return;
    DroppedFocus() = object;
    HandlerBeforeDrop() = QAccessible::installUpdateHandler(DropFocusHandler);
    // The expected event may never come, and without this a later, genuine focus event of the
    // object would be swallowed. The event may also have ended the drop already, hence the test.
    QTimer::singleShot(0, [] {
        if (DroppedFocus())
            EndFocusDrop();
    });
}

// Offsets outside the text are pulled into it, and a negative end means the text's end. With 10
// characters, (3, -1) gives 3 to 10, (8, 20) gives 8 to 10, and (5, 2) gives nothing, as the end
// is never let before the start.
QString TReadOnlyText::text(int startOffset, int endOffset) const
{
    const QString all = Text();
    const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int end =
        endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

namespace {

// The item of a kind around offset (a valid offset of text): where it
// starts, and where the next one does. Lines end after their "\n".
std::pair<int, int> ItemAround(const QString &text, QAccessible::TextBoundaryType type, int offset)
{
    const int size = static_cast<int>(text.size());
    switch (type) {
    case QAccessible::NoBoundary: return {0, size};
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: {
        // The line feed belongs to the line it ends. In "ab\ncd\n", offset 2 gives {0, 3} and
        // offset 3 gives {3, 6}.
        const int start = offset > 0 ? static_cast<int>(text.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
        const int end = static_cast<int>(text.indexOf(u'\n', offset));
        return {start, end < 0 ? size : end + 1};
    }
    default: break;
    }
    // Characters fall to the grapheme case, so a letter with a combining mark, or a surrogate
    // pair, is one item spanning several offsets.
    const QTextBoundaryFinder::BoundaryType kind = type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                   : type == QAccessible::SentenceBoundary
                                                       ? QTextBoundaryFinder::Sentence
                                                       : QTextBoundaryFinder::Grapheme;
    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(offset);
    // An offset on a boundary starts its own item; stepping back from it would give the item
    // before. By word in "Hello world", offset 8 gives {6, 11}, offset 6 the same, and offset 5,
    // the blank, {5, 6}.
    const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    const qsizetype end = finder.toNextBoundary();
    return {start < 0 ? 0 : static_cast<int>(start), end < 0 ? size : static_cast<int>(end)};
}

// The text of item [first, second), telling readers where it lies.
QString Piece(const QString &text, std::pair<int, int> item, int *startOffset, int *endOffset)
{
    *startOffset = item.first;
    *endOffset = item.second;
    return text.mid(item.first, item.second - item.first);
}

}  // namespace

QString TReadOnlyText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                    int *endOffset) const
{
    const QString all = Text();
    const int size = static_cast<int>(all.size());
    // ItemAround needs a valid offset, so an empty text and offsets outside are answered here with
    // an empty piece at the nearest end. An offset equal to the size passes: in "ab\ncd", offset 5
    // by line is looked up as 4 and gives "cd".
    if (size == 0 || offset < 0 || offset > size)
        return Piece(all, {std::clamp(offset, 0, size), std::clamp(offset, 0, size)}, startOffset, endOffset);
    // At the end, readers ask for the last item.
    return Piece(all, ItemAround(all, boundaryType, std::min(offset, size - 1)), startOffset, endOffset);
}

QString TReadOnlyText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    const QString all = Text();
    const int size = static_cast<int>(all.size());
    // The start of the item around offset leads to the one before, which holds the character at
    // start - 1. By line in "ab\ncd", offset 4 has start 3, and offset 2 then gives "ab\n". A
    // start of 0 means nothing comes before.
    const int start = size == 0 || offset <= 0 ? 0 : ItemAround(all, boundaryType, std::min(offset, size - 1)).first;
    if (start == 0 || offset > size)
        return Piece(all, {0, 0}, startOffset, endOffset);
    return Piece(all, ItemAround(all, boundaryType, start - 1), startOffset, endOffset);
}

QString TReadOnlyText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                       int *endOffset) const
{
    const QString all = Text();
    const int size = static_cast<int>(all.size());
    if (size == 0 || offset < 0 || offset >= size)
        return Piece(all, {size, size}, startOffset, endOffset);
    // One item's end is the next one's start. By word in "one two", offset 1 ends at 3, so the
    // blank {3, 4} follows. Unlike in textAtOffset, an offset at the very end has nothing after
    // it.
    const int end = ItemAround(all, boundaryType, offset).second;
    if (end >= size)
        return Piece(all, {size, size}, startOffset, endOffset);
    return Piece(all, ItemAround(all, boundaryType, end), startOffset, endOffset);
}

QRect TReadOnlyText::characterRect(int offset) const
{
    const QString all = Text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetrics metrics(TextFont());
    // (A search from -1 would start at the end.)
    const int lineStart = offset > 0 ? static_cast<int>(all.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
    const int line = static_cast<int>(all.left(lineStart).count(u'\n'));
    const int x = metrics.horizontalAdvance(all.mid(lineStart, offset - lineStart));
    // A line feed gets no width, so offsetAtPoint never lands on one.
    const int width = all.at(offset) == u'\n' ? 0 : metrics.horizontalAdvance(all.at(offset));
    return QRect(TextOrigin() + QPoint(x, line * metrics.height()), QSize(width, metrics.height()));
}

int TReadOnlyText::offsetAtPoint(const QPoint &point) const
{
    for (int offset = 0, count = characterCount(); offset < count; ++offset)
        if (characterRect(offset).contains(point))
            return offset;
    return -1;
}

// An empty answer over the full range: the text is a single run without attributes.
QString TReadOnlyText::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

TAccessibleItemHost::TAccessibleItemHost(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

TAccessibleItemHost::~TAccessibleItemHost()
{
    ForgetItems();
}

void TAccessibleItemHost::ForgetItems()
{
    // Deleting by id destroys the element, so pointers handed out by child() earlier must not be
    // used after this. The map itself holds just ids and what each item read as.
    for (const auto &known : children_)
        QAccessible::deleteAccessibleInterface(known.second.Id);
    children_.clear();
}

int TAccessibleItemHost::ItemAt(QPoint point) const
{
    // Where rectangles overlap, the lowest index wins.
    for (int i = 0, count = ItemCount(); i < count; ++i)
        if (Item(i).Rect.contains(point))
            return i;
    return -1;
}

QAccessible::State TAccessiblePopupHost::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    // Popup() must give a widget even while the popup is closed, as it is used here unchecked.
    state.expanded = Popup()->isVisible();
    return state;
}

QAccessibleInterface *TAccessiblePopupHost::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(Popup()) : nullptr;
}

int TAccessiblePopupHost::indexOfChild(const QAccessibleInterface *child) const
{
    return child && child->object() == Popup() ? 0 : -1;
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
    // Place, highlight and selection are left out of the comparison, so scrolling or moving the
    // pointer keeps the child; a row whose name goes from "A" to "B" gets a new one.
    if (known != children_.end()
        && (known->second.Role != item.Role || known->second.Name != item.Name
            || known->second.Description != item.Description)) {
        QAccessible::deleteAccessibleInterface(known->second.Id);
        children_.erase(known);
        known = children_.end();
    }
    if (known == children_.end()) {
        // Registering hands the element to Qt's interface cache. The host keeps the id and must
        // delete through it, here or in ForgetItems.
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
    // The interface may be of another class or belong to another host; both give -1.
    const auto *element = dynamic_cast<const TAccessibleElement *>(child);
    return element && element->parent() == this ? element->Index() : -1;
}

QAccessibleInterface *TAccessibleItemHost::childAt(int x, int y) const
{
    // Readers give screen coordinates, items lie in the widget's. Where nothing is hit, ItemAt's
    // -1 makes child() return null.
    return child(ItemAt(widget()->mapFromGlobal(QPoint(x, y))));
}
