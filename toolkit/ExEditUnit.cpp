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

    faceBox_ = new TPaintBox(panel);
    faceBox_->setGeometry(left, top, width() + FaceMargin, this->height() + FaceMargin);
    faceBox_->OnPaint = [this](QWidget *sender, QPainter &canvas) { PaintFace(sender, canvas); };
    faceBox_->OnClick = [this](QObject *) { Activate(); };
    faceBox_->setFocusPolicy(Qt::TabFocus);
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
    // A menu popping up (the context menu, the main window's Edit menu) or
    // another window taking the activation leaves the focus here to return.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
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
    // The type first: while the face is being destroyed it is no TPaintBox any
    // more, and reading the guarded pointer would downcast it.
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
