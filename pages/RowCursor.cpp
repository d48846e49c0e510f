// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/RowCursor.h"

#include <algorithm>

// Tracks the cursor row, the hot row and whether the cursor has been seen, for a list known only
// by its row count. Reset starts each list; SetHot and SetCurrent store a row unchecked and return
// the old and new row, from which the caller repaints. PointerAt, Place and Show build on those
// two. FromRow, KeyTarget and TypeAheadFrom change nothing: they compute a row that the caller
// then passes to Show.
void TRowCursor::Reset(int rowCount, bool shownAtOnce)
{
    rowCount_ = std::max(0, rowCount);
    hot_ = -1;
    current_ = rowCount_ > 0 ? 0 : -1;
    shown_ = shownAtOnce;
    placed_ = false;
}

bool TRowCursor::Selected(int row) const
{
    return row >= 0 && row == current_ && (shown_ || row == hot_);
}

TRowChange TRowCursor::SetHot(int row)
{
    const TRowChange change{hot_, row};
    hot_ = row;
    return change;
}

TRowChange TRowCursor::SetCurrent(int row)
{
    const TRowChange change{current_, row};
    current_ = row;
    return change;
}

TRowChange TRowCursor::Place(int row)
{
    if (row < 0 || row >= rowCount_)
        return TRowChange{current_, current_};
    placed_ = true;
    return SetCurrent(row);
}

TRowChange TRowCursor::PointerAt(int row, TRowChange &current)
{
    const TRowChange hot = SetHot(row);
    // Stays a change of nothing when the pointer is over no row: the cursor keeps its row.
    current = TRowChange{current_, current_};
    if (hot_ >= 0) {
        placed_ = true;
        current = SetCurrent(hot_);
    }
    return hot;
}

TCursorShown TRowCursor::Show(int row)
{
    TCursorShown shown;
    // Asked before shown_ is set, after which the old row would always count as selected.
    shown.previousSelected = Selected(current_);
    shown_ = true;
    placed_ = true;
    shown.current = SetCurrent(row);
    shown.hot = SetHot(row);
    return shown;
}

int TRowCursor::FromRow(const TRowView &view) const
{
    if (Seen())
        return current_;
    const bool inView =
        current_ >= 0 && current_ < rowCount_ && current_ >= view.inViewFrom && current_ <= view.inViewTo;
    return placed_ || inView ? current_ : view.firstRow;
}

int TRowCursor::KeyTarget(TCursorKey key, int pageRows, const TRowView &view) const
{
    const int from = FromRow(view);
    // With an unseen cursor on row 4, Down gives 4; once seen, 5.
    const int step = Seen() ? 1 : 0;
    int to = 0;
    switch (key) {
    case TCursorKey::Up: to = from - step; break;
    case TCursorKey::Down: to = from + step; break;
    case TCursorKey::PageUp: to = from - step * std::max(1, pageRows); break;
    case TCursorKey::PageDown: to = from + step * std::max(1, pageRows); break;
    case TCursorKey::Home: to = 0; break;
    case TCursorKey::End: to = rowCount_ - 1; break;
    }
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs low <= high.
    return std::clamp(to, 0, std::max(0, rowCount_ - 1));
}

int TRowCursor::TypeAheadFrom(bool afresh, const TRowView &view) const
{
    return Seen() && afresh ? current_ + 1 : FromRow(view);
}
