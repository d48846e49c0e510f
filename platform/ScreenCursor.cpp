#include "platform/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

void SetScreenCursor(Qt::CursorShape shape)
{
    // Qt stacks override cursors; the screen cursor is one value, so the
    // single override is changed in place and removed for the default.
    const bool overridden = QGuiApplication::overrideCursor() != nullptr;
    if (shape == Qt::ArrowCursor) {
        if (overridden)
            QGuiApplication::restoreOverrideCursor();
    } else if (overridden) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
}
