// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Screen readers: the painted texts and pictures of the pages and controls,
// told to Qt's accessibility layer (exported over AT-SPI on Linux) with
// their role, their Japanese text as the screen shows it, their state and
// the press action; texts also as text, to be read by word and line.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// One thing a widget paints that a reader should find: a text, a picture,
// a list row.
struct TAccessibleItem {
    TAccessibleItem() = default;
    TAccessibleItem(QAccessible::Role role, QString name, QString description, QRect rect, bool hot,
                    std::function<void()> press)
        : Role(role), Name(std::move(name)), Description(std::move(description)), Rect(rect), Hot(hot),
          Press(std::move(press))
    {
    }

    QAccessible::Role Role = QAccessible::StaticText;
    QString Name;
    QString Description;
    QRect Rect;                   // in the painting widget's coordinates
    bool Hot = false;             // highlighted as the pointer's choice
    std::function<void()> Press;  // empty: nothing to press
    bool Selected = false;        // the chosen item of a list: focused with its list
    QFont Font;                   // a text's font, for where its characters lie
};

// A single line of text a widget paints itself: where its top-left stands.
struct TPaintedText {
    QPoint At;
    QString Text;
};

// A single line of text drawn at `at` (top-left) in `font` at `points`.
TAccessibleItem PaintedText(const QFont &font, int points, QPoint at, const QString &text);
inline TAccessibleItem PaintedText(const QFont &font, int points, const TPaintedText &text)
{
    return PaintedText(font, points, text.At, text.Text);
}
// A picture of `size` drawn at `at`.
TAccessibleItem PaintedPicture(QPoint at, QSize size, const QString &name);

// Runs a reader's press of an item or a control as its click runs,
// reporting what it throws; an empty press does nothing.
void RunPress(const std::function<void()> &press);

// What a host's items do, told to readers as Qt's item views tell theirs:
// item `index` of host became the focus; became selected or not.
void NotifyItemFocus(QWidget *host, int index);
void NotifyItemSelected(QWidget *host, int index, bool selected);
// The host's items are new (a new list), and so may be its name.
void NotifyItemsReset(QWidget *host);
// Tells readers that `page` and what it holds came to the front (shown) or
// left it: their "visible" and "showing" states. Qt's bridge sends "showing"
// alone, and only for widgets, so a reader that first saw the page hidden
// (readers learn the whole tree at their start) kept it invisible. The
// painted items of the page's widgets are told too, the first ItemsTold of
// each.
void NotifyPageShown(QWidget *page, bool shown);
// Drops the focus event Qt is about to send for `object`, which has handed
// the focus on to a widget whose own focus event readers already had. Any
// other event goes out as usual; the drop ends with that event or when the
// event loop next runs, whichever comes first.
void DropFocusEventOf(QObject *object);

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

    QString text(int startOffset, int endOffset) const override;
    // By character, word, sentence and line, as readers walk a text. (Qt
    // 6.4's own walk never ends on some texts, words at their start.)
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    QString attributes(int, int *startOffset, int *endOffset) const override;
};

// A control that opens a popup (a menu, a list): the popup, shown or not,
// is its one child, and its state says it has one and whether it is open.
class TAccessiblePopupHost : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override;
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

protected:
    virtual QWidget *Popup() const = 0;
};

// A widget whose accessible children are painted items, made on demand and
// kept while they stand for the same thing, so that a list of any length
// costs nothing until a reader asks for a row.
class TAccessibleItemHost : public QAccessibleWidget {
public:
    TAccessibleItemHost(QWidget *widget, QAccessible::Role role);
    ~TAccessibleItemHost() override;

    virtual int ItemCount() const = 0;
    virtual TAccessibleItem Item(int index) const = 0;
    // The item under point (widget coordinates); -1 for none. Looks at every
    // item: hosts of long lists answer from their layout.
    virtual int ItemAt(QPoint point) const;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

protected:
    // Forgets the children made so far: the items stand for new things.
    void ForgetItems();

private:
    struct TKnownItem {
        QAccessible::Id Id;
        QAccessible::Role Role;
        QString Name;
        QString Description;
    };
    mutable std::unordered_map<int, TKnownItem> children_;
};
