// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ExEditUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/PaintBox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace {

const QColor BevelGray(128, 128, 128);
const QColor BevelLight(224, 224, 224);
// The face is this much larger than the edit box, which covers its inside
// from (FaceInset, FaceInset).
constexpr int FaceInset = 4;
constexpr int FaceMargin = 5;

}  // namespace

void Frame3D(QPainter &canvas, const QRect &rect, const QColor &topColor, const QColor &bottomColor, int width)
{
    // Right and bottom are inclusive here: the platform's rectangle less one
    // pixel at the right and bottom.
    int left = rect.left();
    int top = rect.top();
    int right = rect.right();
    int bottom = rect.bottom();
    for (; width > 0 && left <= right && top <= bottom; --width) {
        // Up the left edge and across the top, the top-right corner excluded.
        canvas.fillRect(left, top, 1, bottom - top, topColor);
        canvas.fillRect(left, top, right - left, 1, topColor);
        // Down the right edge and back along the bottom to the left edge.
        canvas.fillRect(right, top, 1, bottom - top + 1, bottomColor);
        canvas.fillRect(left, bottom, right - left + 1, 1, bottomColor);
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

TExEdit::TExEdit(QWidget *panel, int left, int top) : QLineEdit(panel)
{
    // The height is the platform's for a bordered box with the panel's font
    // (its character height plus 6), fixed before the border goes and the
    // font grows.
    const int height = QFontInfo(panel->font()).pixelSize() + 6;
    setGeometry(left + FaceInset, top + FaceInset, 200, height);

    setFrame(false);
    setAttribute(Qt::WA_InputMethodEnabled);
    QFont sized = font();
    SetFontSize(sized, 12);
    setFont(sized);

    auto *face = new TPaintBox(panel);
    face->setGeometry(left, top, width() + FaceMargin, this->height() + FaceMargin);
    face->OnPaint = [this](QWidget *sender, QPainter &canvas) { PaintFace(sender, canvas); };
    face->OnClick = [this](QObject *) { Activate(); };
    faceBox_ = face;
    faceBox_->setFocusPolicy(Qt::TabFocus);
    // The input method serves the face as the edit box it stands for (see
    // FaceEvent), so that its switch keys and the first key typed at rest go
    // through it.
    faceBox_->setAttribute(Qt::WA_InputMethodEnabled);
    faceBox_->installEventFilter(this);
    {
        // Qt 6.4 moves nothing when the first widget ends the window's tab
        // chain, as the new face does: a stop after it for the move.
        QWidget after(panel);
        after.setFocusPolicy(Qt::TabFocus);
        setTabOrder(faceBox_, this);
    }
    // The edit box lies over its face while it shows.
    raise();
    hide();
}

TExEdit::~TExEdit()
{
    delete faceBox_;
}

QWidget *TExEdit::FaceBox() const
{
    return faceBox_;
}

void TExEdit::Activate()
{
    show();
    setFocus(Qt::MouseFocusReason);
}

void TExEdit::RefreshFace()
{
    if (faceBox_)
        faceBox_->repaint();
}

QVariant TExEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Qt has no hiragana mode; the preferred language is what an input
    // method is told, and it picks its Japanese mode from it.
    if (query == Qt::ImPreferredLanguage)
        return QLocale(QLocale::Japanese, QLocale::Japan).name();
    return QLineEdit::inputMethodQuery(query);
}

void TExEdit::focusInEvent(QFocusEvent *event)
{
    show();
    QLineEdit::focusInEvent(event);
}

void TExEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    RestUnlessReturning(event->reason());
}

void TExEdit::RestUnlessReturning(Qt::FocusReason reason)
{
    // A menu popping up (the context menu, the main window's Edit menu) or
    // another window taking the activation leaves the focus here to return.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        hide();
}

bool TExEdit::focusNextPrevChild(bool next)
{
    if (next || !faceBox_)
        return QLineEdit::focusNextPrevChild(next);
    faceBox_->setFocusPolicy(Qt::NoFocus);
    const bool moved = QLineEdit::focusNextPrevChild(next);
    faceBox_->setFocusPolicy(Qt::TabFocus);
    return moved;
}

bool TExEdit::eventFilter(QObject *watched, QEvent *event)
{
    bool handled = false;
    ReportExceptions([&] { handled = FaceEvent(watched, event); });
    return handled || QLineEdit::eventFilter(watched, event);
}

bool TExEdit::FaceEvent(QObject *watched, QEvent *event)
{
    // The guarded pointer is a QWidget's: the face's last events, its focus
    // leaving as it is destroyed, come when it is no TPaintBox any more.
    if (event->type() == QEvent::FocusIn && watched == faceBox_) {
        // Tab, Shift+Tab and a shortcut go on into the edit box; the page
        // coming to the front (or the window coming back) leaves the face at
        // rest.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
            show();
            setFocus(reason);
            // Qt tells readers of the face's focus after this event, when
            // the edit box has it: they would hear the box focused and left
            // for the face. The box's one focus event is the edit box's.
            DropFocusEventOf(faceBox_);
        }
    } else if (event->type() == QEvent::KeyPress && watched == faceBox_) {
        // A key typed at the resting face starts the editing and goes in.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool moves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!moves && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            Activate();
            QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                            static_cast<quint16>(key->count()));
            QCoreApplication::sendEvent(this, &typed);
            return true;
        }
    } else if (event->type() == QEvent::InputMethodQuery && watched == faceBox_) {
        // The input method asks the face what it asks an edit box: the edit
        // box answers, its rectangles moved into the face's coordinates.
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        QCoreApplication::sendEvent(this, query);
        const QPoint offset = pos() - faceBox_->pos();
        for (const Qt::InputMethodQuery rectangle :
             {Qt::ImCursorRectangle, Qt::ImAnchorRectangle, Qt::ImInputItemClipRectangle}) {
            if (query->queries() & rectangle)
                query->setValue(rectangle, query->value(rectangle).toRectF().translated(offset));
        }
        return true;
    } else if (event->type() == QEvent::InputMethod && watched == faceBox_) {
        // What the input method composes at the face goes into the edit box,
        // shown. The face keeps the focus while a composition lasts: a focus
        // moving within the window makes the input method commit its
        // composition as it stands and start afresh. Once nothing is being
        // composed the edit box takes the focus, after this event.
        auto *input = static_cast<QInputMethodEvent *>(event);
        if (isHidden() && input->commitString().isEmpty() && input->preeditString().isEmpty())
            return true;
        show();
        QCoreApplication::sendEvent(this, input);
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
        if (input->preeditString().isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (faceBox_ && faceBox_->hasFocus())
                        setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        return true;
    } else if (event->type() == QEvent::FocusOut && watched == faceBox_ && !hasFocus()) {
        // The edit box shown for a composition at the face rests with it.
        RestUnlessReturning(static_cast<QFocusEvent *>(event)->reason());
    }
    return false;
}

void TExEdit::PaintFace(QWidget *sender, QPainter &canvas)
{
    const int w = sender->width();
    const int h = sender->height();
    canvas.fillRect(0, 0, w, h, Qt::white);
    Frame3D(canvas, QRect(1, 1, w - 1, h - 1), Qt::black, BevelLight, 2);
    Frame3D(canvas, QRect(0, 0, w, h), BevelGray, BevelLight, 2);
    QFont sized = sender->font();
    SetFontSize(sized, 12);
    canvas.setFont(sized);
    TextOutShadow(canvas, 4, 3, text(), Qt::black);
}
