// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ExLabelUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/ScreenCursor.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

// ---- TExGraphicControl ----

TExGraphicControl::TExGraphicControl(QWidget *parent) : TFocusMarked<QWidget>(parent)
{
    // It paints its whole rectangle: the parent need not paint behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(65, 17);
    SetHoverEnabled(true);
    // A click must not take the focus from the keyword box.
    setFocusPolicy(Qt::TabFocus);
}

void TExGraphicControl::SetHover(bool value)
{
    // Repeats stop here, so the repaint and the cursor change follow only a real change of state.
    if (value == hover_)
        return;
    hover_ = value;
    HoverChanged();
}

void TExGraphicControl::SetHoverEnabled(bool value)
{
    hoverEnabled_ = value;
    // Clears a highlight already showing: once hover is disabled, PointerCrossed drops the leave
    // event that would have cleared it.
    if (!value)
        SetHover(false);
}

void TExGraphicControl::DoMouseEnter() {}

void TExGraphicControl::DoMouseLeave() {}

void TExGraphicControl::HoverChanged()
{
    repaint();
    SetScreenCursor(hover_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TExGraphicControl::enterEvent(QEnterEvent *event)
{
    event->accept();
    PointerCrossed(true);
}

void TExGraphicControl::leaveEvent(QEvent *event)
{
    event->accept();
    PointerCrossed(false);
}

void TExGraphicControl::PointerCrossed(bool entered)
{
    if (!hoverEnabled_)
        return;
    // The state changes before the hooks run, so DoMouseEnter and DoMouseLeave already see the new
    // Hover().
    SetHover(entered);
    if (entered)
        DoMouseEnter();
    else
        DoMouseLeave();
}

void TExGraphicControl::mousePressEvent(QMouseEvent *event)
{
    clicks_.Press(event);
}

void TExGraphicControl::mouseReleaseEvent(QMouseEvent *event)
{
    // The press kept in clicks_ and this release decide together whether it was a click.
    if (clicks_.Release(*this, event))
        ReportExceptions([this] { Click(); });
}

void TExGraphicControl::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, so that one is allowed; Ctrl+Enter or
    // Shift+Space is no press and goes on to the parent.
    if (!press || event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();  // arrows and page keys go on to scroll the page
        return;
    }
    event->accept();
    // Holding the key clicks once: the repeats are accepted but do nothing.
    if (!event->isAutoRepeat())
        ReportExceptions([this] { Click(); });
}

void TExGraphicControl::PaintFocusMark(QPainter &canvas) const
{
    // The leading :: reaches the free function; the bare name would find this method instead.
    if (hasFocus() && FocusCuesShown())
        ::PaintFocusMark(canvas, rect());
}

void TExGraphicControl::Click()
{
    // Mouse and keyboard both end here, as does a screen reader's press; with OnClick unset
    // nothing happens.
    Raise(OnClick, this);
}

// ---- TExLabel ----

TExLabel::TExLabel(QWidget *parent) : TExGraphicControl(parent) {}

void TExLabel::SetCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    // Size first, so the repaint covers the new caption's extent.
    AdjustBounds();
    repaint();
    // A reader takes the label's name from the caption unless an accessible name is set, so a new
    // caption has to be announced.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TExLabel::SetFontSize(int points)
{
    QFont sized = font();
    ::SetFontSize(sized, points);
    setFont(sized);  // the font change sizes and repaints
}

void TExLabel::SetImageList(const TImageList *list)
{
    // Only the pointer is kept and painting reads through it, so the list must outlive its use
    // here. Null brings the caption back.
    imageList_ = list;
    UpdateOpacity();
    AdjustBounds();
}

void TExLabel::SetImageIndex(int index)
{
    imageIndex_ = index;
}

void TExLabel::SetTransparent(bool value)
{
    transparent_ = value;
    UpdateOpacity();
    update();
}

void TExLabel::UpdateOpacity()
{
    // Images have transparent pixels; only a filled caption covers the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent_ && !imageList_);
}

// As wide as the caption, one row taller for the hover underline.
void TExLabel::AdjustBounds()
{
    // With images the size comes from the list alone; caption and font play no part.
    if (imageList_) {
        resize(imageList_->Width(), imageList_->Height());
        return;
    }
    // Measuring needs a painter, and this runs outside any paint event, so a one-pixel image
    // serves as its device.
    QImage screen(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&screen);
    canvas.setFont(font());
    QRect extent(0, 0, width(), height());
    MeasureText(canvas, caption_, extent);
    resize(extent.width(), extent.height() + 1);
}

void TExLabel::changeEvent(QEvent *event)
{
    TExGraphicControl::changeEvent(event);
    // Catches each font change, whether from SetFontSize or passed down from the parent, since the
    // old size would no longer fit the text.
    if (event->type() == QEvent::FontChange) {
        AdjustBounds();
        repaint();
    }
}

void TExLabel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    if (imageList_) {
        // An image label ends here, without underline or focus mark; an index outside the list
        // draws nothing.
        imageList_->Draw(canvas, 0, 0, imageIndex_);
        return;
    }
    const QRect r = rect();
    // An opaque label has told Qt that it covers its whole rectangle, so it must fill it before
    // drawing the text.
    if (!transparent_)
        canvas.fillRect(r, Qt::white);
    // The same font AdjustBounds measured with; another would not fit the bounds.
    canvas.setFont(font());
    // The underline takes the extra row AdjustBounds added: text 17 high makes a label 18 high,
    // with the line in row 17.
    if (Hover())
        canvas.fillRect(0, height() - 1, width(), 1, Qt::red);
    // The caption's colour is its state's, never the font's.
    DrawShadowText(canvas, caption_, r, Hover() ? Qt::red : Qt::black);
    PaintFocusMark(canvas);
}

QString TExLabel::SpokenCaption() const
{
    // A run of line breaks becomes one space and those at the ends vanish: "A\r\n\r\nB\n" is
    // spoken as "A B".
    return caption_.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts).join(u' ');
}

// ---- TExImage ----

TExImage::TExImage(QWidget *parent) : TExGraphicControl(parent)
{
    setFocusPolicy(Qt::NoFocus);  // until it holds a picture
}

void TExImage::SetBitmap(const QImage &source)
{
    bitmap_ = source;
    // A null image has size 0 × 0, so clearing the picture also collapses the control.
    resize(bitmap_.size());
    // Without a picture there is nothing to reach.
    setFocusPolicy(bitmap_.isNull() ? Qt::NoFocus : Qt::TabFocus);
    update();
}

void TExImage::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.drawImage(0, 0, bitmap_);
    if (Hover()) {
        canvas.setPen(QPen(Qt::blue, 1));
        canvas.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the given width and height; less one, a
        // picture 100 wide is framed in columns 0 and 99.
        canvas.drawRect(0, 0, width() - 1, height() - 1);
    }
    PaintFocusMark(canvas);
}
