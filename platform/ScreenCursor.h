#pragma once
// The application-wide screen cursor: at most one override at any time.

#include <Qt>

// Qt::ArrowCursor restores the default cursor.
void SetScreenCursor(Qt::CursorShape shape);
