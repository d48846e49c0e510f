// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ScrollPageUnit.h"

#include "platform/ErrorReport.h"

#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/HouseColours.h"
#include "toolkit/PaintBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QChildEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int LineStep = 8;
// The scroll bars are as thick as the original platform's: pages size
// their content by it.
constexpr int ScrollBarExtent = 16;

bool IsEnterKey(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier);
}

}  // namespace

TScrollPage::TScrollPage(QWidget *mainWindow) : QScrollArea(mainWindow)
{
    // Two-pixel sunken client edge, as the platform's scroll box has.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // The page is no stop of the tab order, and a click on its painted
    // background leaves the focus where it is.
    setFocusPolicy(Qt::NoFocus);

    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) {
        bar->setSingleStep(LineStep);
        Watch(bar);
    }
    verticalScrollBar()->setFixedWidth(ScrollBarExtent);
    horizontalScrollBar()->setFixedHeight(ScrollBarExtent);

    content_ = new QWidget;
    setWidget(content_);
    Watch(content_);

    // First child of the content, so every later child lies above it.
    backBox_ = new TPaintBox(content_);
    backBox_->OnPaint = [this](QWidget *sender, QPainter &canvas) { PageOnPaint(sender, canvas); };
    backBox_->OnDescribe = [this] { return PaintedItems(); };

    extentMarker_ = new QWidget(content_);
    extentMarker_->setGeometry(0, 0, 8, 8);

    if (mainWindow) {
        mainWindow->installEventFilter(this);
        setGeometry(mainWindow->rect());
    }
    UpdateExtent();
}

void TScrollPage::DoMouseEnter() {}

void TScrollPage::DoMouseLeave() {}

void TScrollPage::PageOnPaint(QWidget *sender, QPainter &canvas)
{
    canvas.fillRect(QRect(0, 0, StripWidth, sender->height()), StripYellow);
    canvas.fillRect(QRect(StripWidth, 0, sender->width() - StripWidth, sender->height()), Qt::white);
    // The logo's left columns carry the strip's yellow: no seam.
    if (ShowMiniLogo)
        DM->ImageMiniLogo.Draw(canvas, 0, 0, 0);
    canvas.setBrush(Qt::white);
}

std::vector<TAccessibleItem> TScrollPage::PaintedItems() const
{
    return {};
}

void TScrollPage::WheelScroll(Qt::KeyboardModifiers modifiers, int wheelDelta)
{
    QScrollBar *bar = modifiers.testFlag(Qt::ShiftModifier) ? horizontalScrollBar() : verticalScrollBar();
    // Deliberately uneven: three lines back, two lines on; the bar clamps.
    const int steps = wheelDelta > 0 ? 3 : -2;
    bar->setValue(bar->value() - steps * bar->singleStep());
}

void TScrollPage::SetPageHeight(int y)
{
    extentMarker_->move(extentMarker_->x(), y - extentMarker_->height());
    UpdateExtent();
}

void TScrollPage::TakeFocus()
{
    for (QWidget *next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() && next->focusPolicy() & Qt::TabFocus) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget *TScrollPage::Content() const
{
    return content_;
}

QWidget *TScrollPage::BackBox() const
{
    return backBox_;
}

QWidget *TScrollPage::ExtentMarker() const
{
    return extentMarker_;
}

void TScrollPage::Watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QObject *child : widget->children())
        if (child->isWidgetType())
            Watch(static_cast<QWidget *>(child));
}

// The content is as large as its farthest visible child that is not the
// background box, and never smaller than the viewport; the background box
// covers all of it.
void TScrollPage::UpdateExtent()
{
    QSize extent = viewport()->size();
    for (QObject *child : content_->children()) {
        if (!child->isWidgetType() || child == backBox_)
            continue;
        const auto *widget = static_cast<QWidget *>(child);
        if (!widget->isHidden())
            extent = extent.expandedTo(QSize(widget->x() + widget->width(), widget->y() + widget->height()));
    }
    if (content_->size() != extent)
        content_->resize(extent);
}

bool TScrollPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QScrollArea::eventFilter(watched, event);
    }

    auto *widget = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            Watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::ChildRemoved:
        if (watched == content_)
            UpdateExtent();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == content_) {
            if (event->type() == QEvent::Resize)
                backBox_->setGeometry(content_->rect());
        } else if (widget->parentWidget() == content_ && widget != backBox_) {
            UpdateExtent();
        }
        break;
    case QEvent::KeyPress:
        // Enter presses a focused button, as Space does.
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && IsEnterKey(event)) {
            button->click();
            return true;
        }
        break;
    case QEvent::Enter: PointerEntered(widget, static_cast<QEnterEvent *>(event)->position().toPoint()); break;
    case QEvent::Leave: PointerLeft(widget); break;
    case QEvent::Wheel:
        // The page's scroll bars scroll by the page's own steps, too; the
        // scroll bar of an open choice list scrolls its list.
        if (widget == verticalScrollBar() || widget == horizontalScrollBar()) {
            wheelEvent(static_cast<QWheelEvent *>(event));
            return true;
        }
        break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool TScrollPage::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        UpdateExtent();
    return QScrollArea::viewportEvent(event);
}

QAction *TScrollPage::AddPageKey(const QList<QKeySequence> &keys, const std::function<void()> &run)
{
    auto *key = new QAction(this);
    key->setShortcuts(keys);
    key->setEnabled(isVisible());
    addAction(key);
    ConnectReported(key, &QAction::triggered, this, run);
    pageKeys_.push_back(key);
    return key;
}

void TScrollPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    UpdateExtent();
    for (QAction *key : pageKeys_)
        key->setEnabled(true);
}

void TScrollPage::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    for (QAction *key : pageKeys_)
        key->setEnabled(false);
}

void TScrollPage::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // Every page's scrolling passes here (the list page's reaches the catalog).
    ReportExceptions([&] { WheelScroll(event->modifiers(), delta.y() != 0 ? delta.y() : delta.x()); });
    event->accept();
}

void TScrollPage::enterEvent(QEnterEvent *event)
{
    PointerEntered(this, event->position().toPoint());
    QScrollArea::enterEvent(event);
}

void TScrollPage::leaveEvent(QEvent *event)
{
    PointerLeft(this);
    QScrollArea::leaveEvent(event);
}

// Qt sends an enter to every widget from the common ancestor down to the one
// under the pointer; the notice belongs to that last one alone, unless it is
// a hover-aware control, which keeps its own notices.
void TScrollPage::PointerEntered(QWidget *widget, const QPoint &position)
{
    if (widget->window() != window() || dynamic_cast<TExGraphicControl *>(widget) || widget->childAt(position))
        return;
    // Qt sends no leave to an ancestor the pointer moves into a child of
    // (from the page's own edge onto its background): the original did.
    if (noticeSource_ && noticeSource_ != widget)
        PointerLeft(noticeSource_);
    noticeSource_ = widget;
    DoMouseEnter();
}

void TScrollPage::PointerLeft(QWidget *widget)
{
    if (widget != noticeSource_)
        return;
    noticeSource_ = nullptr;
    DoMouseLeave();
}
