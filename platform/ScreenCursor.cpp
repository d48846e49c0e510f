// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int busyScopes = 0;
Qt::CursorShape shapeAfterBusy = Qt::ArrowCursor;

Qt::CursorShape ShownShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Qt stacks override cursors; the screen cursor is one value, so the
// single override is changed in place and removed for the default.
void ShowCursorShape(Qt::CursorShape shape)
{
    const QCursor *current = QGuiApplication::overrideCursor();
    if (shape == Qt::ArrowCursor) {
        if (current)
            QGuiApplication::restoreOverrideCursor();
    } else if (!current) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    } else if (current->shape() != shape) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    }
}

}  // namespace

void SetScreenCursor(Qt::CursorShape shape)
{
    if (busyScopes > 0)
        shapeAfterBusy = shape;
    else
        ShowCursorShape(shape);
}

TBusyCursor::TBusyCursor()
{
    if (busyScopes++ == 0) {
        shapeAfterBusy = ShownShape();
        ShowCursorShape(Qt::WaitCursor);
    }
}

TBusyCursor::~TBusyCursor()
{
    if (--busyScopes == 0)
        ShowCursorShape(shapeAfterBusy);
}
