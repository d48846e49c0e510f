// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/FocusCues.h"

#include "platform/ErrorReport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Keeps one flag for the whole program that says whether focus marks show, and switches it as
// input arrives. An event filter on the application object sees key presses, shortcuts, focus
// changes and mouse presses and hands the new state to ShowFocusCues, which copies it to the
// top-level windows and repaints the focused widget. Painting code can ask FocusCuesShown and draw
// the ring with PaintFocusMark.
bool cuesShown = false;

// Keys that move the focus, a cursor or into a menu, and shortcuts. Typing,
// Enter, Space and Escape act where the focus is and show nothing new.
bool MovesByKeyboard(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F10:
    case Qt::Key_Alt:
    case Qt::Key_Menu: return true;
    // Bare modifiers need their own case: Shift pressed while Ctrl is held would otherwise reach
    // the default and count as a shortcut.
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta: return false;
    // Ctrl+C gives true; C and Shift+C give false.
    default: return key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    }
}

bool KeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

class TFocusCueWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        ReportExceptions([&] { Watch(watched, event); });
        // The event still goes on to its receiver, so the filter only observes.
        return false;
    }

private:
    static void Watch(QObject *watched, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (MovesByKeyboard(*static_cast<QKeyEvent *>(event)))
                ShowFocusCues(true);
            break;
        case QEvent::Shortcut:
            // A shortcut key the window or a menu took.
            ShowFocusCues(true);
            break;
        case QEvent::FocusIn:
            // A dialog as it shows tells its first button of the focus as
            // if by Tab, before the button has it: no key did that.
            if (KeyboardReason(static_cast<QFocusEvent *>(event)->reason()) && watched->isWidgetType()
                && static_cast<QWidget *>(watched)->hasFocus())
                ShowFocusCues(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: ShowFocusCues(false); break;
        case QEvent::Show:
            // A window shown later starts in the state of the others.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                static_cast<QWidget *>(watched)->setAttribute(Qt::WA_KeyboardFocusChange, cuesShown);
            break;
        default: break;
        }
    }
};

}  // namespace

void InstallFocusCues()
{
    // The static's initializer runs on the first call alone, so later calls add no second filter.
    // qApp must exist by then; as the parent, it owns the watch.
    static const bool installed = [] {
        qApp->installEventFilter(new TFocusCueWatch(qApp));
        return true;
    }();
    (void)installed;
}

bool FocusCuesShown()
{
    return cuesShown;
}

void ShowFocusCues(bool shown)
{
    if (shown == cuesShown)
        return;
    cuesShown = shown;
    for (QWidget *window : QApplication::topLevelWidgets())
        window->setAttribute(Qt::WA_KeyboardFocusChange, shown);
    if (QWidget *focus = QApplication::focusWidget()) {
        focus->update();
        // A list paints its items on its viewport.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(focus))
            area->viewport()->update();
    }
}

void PaintFocusMark(QPainter &canvas, const QRect &outline)
{
    QList<QPoint> dots[2];
    for (int x = outline.left(); x <= outline.right(); ++x) {
        dots[(x - outline.left()) % 2] << QPoint(x, outline.top()) << QPoint(x, outline.bottom());
    }
    // The rows already hold the corners, so the columns skip both ends. With the top left at (0,
    // 0), x = 0 is black and x = 1 white; down the side y = 1 is white, so the dots keep
    // alternating around that corner.
    for (int y = outline.top() + 1; y < outline.bottom(); ++y)
        dots[(y - outline.top()) % 2] << QPoint(outline.left(), y) << QPoint(outline.right(), y);
    for (int colour = 0; colour < 2; ++colour) {
        canvas.setPen(QPen(colour == 0 ? Qt::black : Qt::white, 1));
        canvas.drawPoints(dots[colour].data(), static_cast<int>(dots[colour].size()));
    }
}
