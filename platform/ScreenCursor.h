// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The application-wide screen cursor: at most one override at any time.

#include <Qt>

// Qt::ArrowCursor restores the default cursor. While a TBusyCursor lives
// the shape is only remembered, and shows when the busy time ends.
void SetScreenCursor(Qt::CursorShape shape);

// The busy cursor for as long as the object lives: loading, searching,
// sorting. The cursor asked for meanwhile shows when the last one goes, on
// every path out of the busy scope, exceptions included.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};
