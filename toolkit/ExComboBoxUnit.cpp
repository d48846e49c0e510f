// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ExComboBoxUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/FocusCues.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <utility>

namespace {

// The open list's items are drawn by the box's own DrawItem.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    explicit TComboItemDelegate(TExComboBox *box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool focused = option.state.testFlag(QStyle::State_HasFocus);
        box_->DrawItem(*painter, index.row(), option.rect, focused, focused && FocusCuesShown());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TExComboBox::ItemHeight};
    }

private:
    TExComboBox *box_;
};

// Some styles open a non-editable box as a menu over the current item and
// ignore the visible item count; the platform's box drops a list below.
class TDropDownListStyle : public QProxyStyle {
public:
    TDropDownListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The platform's focus rectangle: every other pixel of the outline inverted.
void DrawFocusRect(QPainter &canvas, const QRect &rect)
{
    canvas.save();
    canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.setPen(Qt::white);
    const int right = rect.right();
    const int bottom = rect.bottom();
    for (int x = rect.left(); x <= right; x += 2) {
        canvas.drawPoint(x, rect.top());
        if (bottom > rect.top())
            canvas.drawPoint(x, bottom);
    }
    for (int y = rect.top() + 2; y < bottom; y += 2) {
        canvas.drawPoint(rect.left(), y);
        if (right > rect.left())
            canvas.drawPoint(right, y);
    }
    canvas.restore();
}

}  // namespace

TExComboBox::TExComboBox(QWidget *panel) : QComboBox(panel)
{
    auto *style = new TDropDownListStyle;
    style->setParent(this);
    setStyle(style);
    setEditable(false);
    setItemDelegate(new TComboItemDelegate(this));
    setMaxVisibleItems(8);
    // The wheel scrolls the page, so it neither focuses nor turns the box.
    setFocusPolicy(Qt::StrongFocus);
    // The platform's box: the item field plus a 3-pixel edge above and below.
    resize(width(), ItemHeight + 6);
    ConnectReported(this, &QComboBox::currentTextChanged, this, [this](const QString &text) { TellNewText(text); });
}

void TExComboBox::TellNewText(const QString &text)
{
    const QString told = std::exchange(toldText_, text);
    if (!QAccessible::isActive())
        return;
    QAccessibleTextUpdateEvent changed(this, 0, told, text);
    QAccessible::updateAccessibility(&changed);
    // Readers take a closed box's new choice from its list's selection (its
    // Selection interface, which Qt 6.4 does not export) and let its text
    // and name change pass as caused by no typing: the focus goes to the
    // chosen item, as a native box's selection moves its reader there. The
    // open list tells its own moves.
    if (hasFocus() && !view()->isVisible())
        NotifyItemFocus(view(), currentIndex());
}

void TExComboBox::showPopup()
{
    QComboBox::showPopup();
    ReportExceptions([this] { NotifyItemFocus(view(), view()->currentIndex().row()); });
}

QFont TExComboBox::ItemFont() const
{
    QFont sized = font();
    SetFontSize(sized, 12);
    return sized;
}

void TExComboBox::DrawItem(QPainter &canvas, int index, const QRect &rect, bool focused, bool highlighted) const
{
    const QColor back = highlighted ? palette().color(QPalette::Highlight) : QColor(Qt::white);
    canvas.setPen(focused ? QColor(128, 128, 128) : back);
    canvas.setBrush(back);
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));

    canvas.setFont(ItemFont());

    int x = rect.left() + 3;
    if (ImageList && index > 0) {
        ImageList->Draw(canvas, x, rect.top() + (ItemHeight - ImageList->Height()) / 2, index - 1);
        x += ImageList->Width() + 3;
    }
    TextOutShadow(canvas, x, rect.top() + 1, itemText(index),
                  highlighted ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));

    if (focused)
        DrawFocusRect(canvas, rect);
}

QRect TExComboBox::FaceItemRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return {field.left(), (height() - ItemHeight) / 2, field.width(), ItemHeight};
}

// The closed box: the style's frame and arrow, the selected item drawn
// into the field like any list item.
void TExComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter canvas(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    canvas.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect item = FaceItemRect();
    canvas.setClipRect(item);
    DrawItem(canvas, currentIndex(), item, hasFocus());
}

void TExComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
