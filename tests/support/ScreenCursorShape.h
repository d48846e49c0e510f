#pragma once
// The application-wide screen cursor as the user sees it.

#include <QCursor>
#include <QGuiApplication>

inline Qt::CursorShape ScreenCursorShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}
