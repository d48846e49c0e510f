// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/CoverViewerUnit.h"

#include "platform/ErrorReport.h"
#include "toolkit/FocusCues.h"
#include "toolkit/HouseColours.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Shows one picture in a window of its own, at a scale that either follows the window's size or is
// set by the user. ShowCover stores the picture, sizes the window once and fits it. The zoom
// commands all end in SetScale, which leaves fitted mode, while FitToWindow enters it and has
// Refit derive the scale from the viewport. Both paths express the scale as the size of the
// picture's widget, which the scroll area then scrolls or centres. The event filter turns resizes,
// Ctrl+wheel and double-clicks into these same calls.
constexpr double ZoomStep = 1.25;
constexpr double FirstScale = 2;
constexpr int WheelNotch = 120;
const QSize MinimumSize(200, 150);

// The picture drawn over its whole size, smoothed when scaled, with the
// focus mark on its edge while the keyboard is in use.
class TCoverView : public QWidget {
public:
    TCoverView(QWidget *parent, const QImage &picture) : QWidget(parent), picture_(picture)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The widget's own size is the zoom: the picture is stretched to it, and keeps its
        // proportions because both sides were scaled by one factor.
        painter.drawImage(rect(), picture_);
        if (hasFocus() && FocusCuesShown())
            PaintFocusMark(painter, rect());
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    // Refers to the viewer's picture_, so the assignment in ShowCover changes what is painted here
    // without a setter.
    const QImage &picture_;
};

// Holds each side at 1 or more, since SetScale divides by the view's width and height. A side of 5
// at scale 1/16 is 0.3125, which rounds to 0 and becomes 1.
QSize Scaled(QSize size, double scale)
{
    return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(size.height() * scale))));
}

}  // namespace

TCoverViewer::TCoverViewer(QWidget *owner) : QWidget(owner, Qt::Window)
{
    scrollArea_ = new QScrollArea(this);
    // The picture takes the focus; the area scrolls by the keys it leaves.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setAlignment(Qt::AlignCenter);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    QPalette dark = scrollArea_->palette();
    dark.setColor(QPalette::Window, HeadingBandGray);
    scrollArea_->setPalette(dark);
    scrollArea_->setBackgroundRole(QPalette::Window);
    view_ = new TCoverView(scrollArea_, picture_);
    // The area owns the view from here on. It is not asked to resize its widget, so the view keeps
    // the size Refit or SetScale gives it.
    scrollArea_->setWidget(view_);
    // Over the picture, mouse and wheel events go to the view, and around it to the viewport, so
    // both are watched.
    scrollArea_->viewport()->installEventFilter(this);
    view_->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    // Without margins, frame or bars the viewport fills the window, so a window sized to the
    // scaled picture shows it with no band around it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea_);

    FitAction = AddAction(QStringLiteral("ウィンドウに合わせる"), {Qt::Key_F}, [this] { FitToWindow(); });
    ActualSizeAction =
        AddAction(QStringLiteral("実寸で表示"), {Qt::Key_1, Qt::CTRL | Qt::Key_0}, [this] { ShowActualSize(); });
    ZoomInAction =
        AddAction(QStringLiteral("拡大"), {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal}, [this] { ZoomIn(); });
    ZoomOutAction = AddAction(QStringLiteral("縮小"), {QKeySequence::ZoomOut}, [this] { ZoomOut(); });
    CloseAction = AddAction(QStringLiteral("閉じる"), {Qt::Key_Escape}, [this] { close(); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction *TCoverViewer::AddAction(const QString &text, const QList<QKeySequence> &keys, std::function<void()> run)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    // The focus sits on the view, a descendant of this window, where a shortcut limited to the
    // widget itself would not fire.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ConnectReported(action, &QAction::triggered, this, std::move(run));
    addAction(action);
    return action;
}

void TCoverViewer::ShowCover(const QImage &picture, const QString &title)
{
    picture_ = picture;
    setWindowTitle(title);
    if (!sized_) {
        // Twice the picture's size, where the screen has room for it: covers
        // are small pictures with small print.
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() * 4 / 5;
        // The smallest of three limits wins. With room for 1536 x 864, a 400 x 300 cover gets
        // min(2, 3.84, 2.88) = 2, and a 1000 x 600 one gets min(2, 1.536, 1.44) = 1.44.
        const double scale = std::min({FirstScale, static_cast<double>(room.width()) / picture_.width(),
                                       static_cast<double>(room.height()) / picture_.height()});
        resize(Scaled(picture_.size(), scale).expandedTo(MinimumSize));
        sized_ = true;
    }
    // Shown before fitting, because the layout of a hidden window may not have run yet and Refit
    // reads the viewport's size.
    show();
    FitToWindow();
    raise();
    activateWindow();
}

QRect TCoverViewer::PictureRect() const
{
    // Scrolling moves the view within the viewport, so for a zoomed picture this can start at
    // negative coordinates and reach past the window.
    return QRect(view_->mapTo(this, QPoint(0, 0)), view_->size());
}

void TCoverViewer::FitToWindow()
{
    // Set before the bars go: hiding them can resize the viewport, and eventFilter refits only
    // while this is true.
    fitted_ = true;
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Refit();
}

void TCoverViewer::ShowActualSize()
{
    SetScale(1);
}

void TCoverViewer::ZoomIn()
{
    SetScale(scale_ * ZoomStep);
}

void TCoverViewer::ZoomOut()
{
    SetScale(scale_ / ZoomStep);
}

void TCoverViewer::ZoomTo(double scale)
{
    SetScale(scale);
}

void TCoverViewer::ScaleChanged()
{
    if (QAccessible::isActive()) {
        // Sent for the view, which holds the focus, and in percent: a scale of 1.25 goes out as
        // 125.
        QAccessibleValueChangeEvent zoomed(view_, scale_ * 100);
        QAccessible::updateAccessibility(&zoomed);
    }
}

// Keeps the point of the picture at the middle of the window where it is.
void TCoverViewer::SetScale(double scale)
{
    // Cleared first, since a scroll bar that appears resizes the viewport, and eventFilter would
    // then refit and undo the new scale.
    fitted_ = false;
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScrollBar *bars[] = {scrollArea_->horizontalScrollBar(), scrollArea_->verticalScrollBar()};
    const QSize port = scrollArea_->viewport()->size();
    // Taken before the resize, as a fraction of the view. With a view 800 wide, a port of 400 and
    // the bar at 200, it is (200 + 200) / 800 = 0.5; at a width of 1000 the bar then goes to 0.5 *
    // 1000 - 200 = 300.
    const double middle[] = {(bars[0]->value() + port.width() / 2.0) / view_->width(),
                             (bars[1]->value() + port.height() / 2.0) / view_->height()};

    scale_ = std::clamp(scale, TCoverViewer::MinScale, TCoverViewer::MaxScale);
    view_->resize(Scaled(picture_.size(), scale_));
    view_->update();
    ScaleChanged();

    // Read again, because bars that came or went with the new size change the viewport.
    const QSize shown = scrollArea_->viewport()->size();
    bars[0]->setValue(static_cast<int>(std::lround(middle[0] * view_->width() - shown.width() / 2.0)));
    bars[1]->setValue(static_cast<int>(std::lround(middle[1] * view_->height() - shown.height() / 2.0)));
}

void TCoverViewer::Refit()
{
    // The viewport can be resized before a picture is set, and a null picture has no size to
    // divide by.
    if (picture_.isNull())
        return;
    const QSize port = scrollArea_->viewport()->size();
    // The smaller ratio lets both sides fit: 400 x 300 in a port of 800 x 500 gives min(2, 1.667),
    // so the height decides. This scale is not held to MinScale and MaxScale.
    scale_ = std::min(static_cast<double>(port.width()) / picture_.width(),
                      static_cast<double>(port.height()) / picture_.height());
    view_->resize(Scaled(picture_.size(), scale_));
    view_->update();
    ScaleChanged();
}

void TCoverViewer::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Activation is passed on only if this window had it, so closing it from elsewhere does not
    // pull the user out of another window.
    if (isActiveWindow() && parentWidget())
        parentWidget()->window()->activateWindow();
}

bool TCoverViewer::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    ReportExceptions([&] {
        // Only the viewport counts, as Refit resizes the view itself. The event stays unhandled,
        // so that it still takes its normal course.
        if (event->type() == QEvent::Resize && watched == scrollArea_->viewport()) {
            if (fitted_)
                Refit();
        } else if (event->type() == QEvent::Wheel) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                // A notch is 120; touchpads send parts of one.
                wheelTurn_ += wheel->angleDelta().y();
                // The remainder carries over to the next event: three turns of 50 make 150, which
                // zooms in once and leaves 30.
                for (; wheelTurn_ >= WheelNotch; wheelTurn_ -= WheelNotch)
                    ZoomIn();
                for (; wheelTurn_ <= -WheelNotch; wheelTurn_ += WheelNotch)
                    ZoomOut();
                // Also for a part of a notch, which would otherwise scroll the picture while Ctrl
                // is held.
                handled = true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (fitted_)
                ShowActualSize();
            else
                FitToWindow();
            handled = true;
        }
    });
    return handled || QWidget::eventFilter(watched, event);
}
