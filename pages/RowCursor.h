// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The list page's row cursor and hot row, without pixels: where the keys,
// the pointer and a new list put them, and which rows a change touches.

// The rows the page shows: where an unseen cursor comes to light, and the
// rows whose band's middle stands in the view (none when to < from).
struct TRowView {
    int firstRow = 0;
    int inViewFrom = 0;
    int inViewTo = -1;
};

enum class TCursorKey { Up, Down, PageUp, PageDown, Home, End };

// A row that changed: the rows to repaint are from and to (-1 for none).
struct TRowChange {
    int from = -1;
    int to = -1;
    bool Changed() const { return from != to; }
};

// What showing the cursor changed; the readers hear of the row left while
// it had been selected.
struct TCursorShown {
    TRowChange current;
    TRowChange hot;
    bool previousSelected = false;
};

class TRowCursor {
public:
    // A new list: no hot row, the cursor unseen on row 0 (none in an empty
    // list), seen at once where the keyboard is at work on the rows.
    void Reset(int rowCount, bool shownAtOnce);

    int RowCount() const { return rowCount_; }
    int Hot() const { return hot_; }
    int Current() const { return current_; }
    // The cursor has been seen: shown by a key, or hot under the pointer.
    bool Seen() const { return shown_ || hot_ == current_; }
    // The row is the chosen one: the cursor's, once seen.
    bool Selected(int row) const;

    TRowChange SetHot(int row);
    // Moves the cursor, leaving it as seen or unseen as it was.
    TRowChange SetCurrent(int row);
    // Puts the cursor on a row something asked for; nothing outside the rows.
    TRowChange Place(int row);
    // The pointer over a row (-1 for none) makes it hot, and the keys go on
    // from it. Returns the change of the hot row; the cursor's is in current.
    TRowChange PointerAt(int row, TRowChange &current);
    // Shows the cursor on the row, hot, as a key does.
    TCursorShown Show(int row);
    // The page came to the front with focus cues on: the cursor counts as seen.
    void MarkShown() { shown_ = true; }

    // Where the cursor stands for a key: an unseen one that nothing placed
    // comes to light on the first row in view when its own is out of view.
    int FromRow(const TRowView &view) const;
    // Where the key moves the cursor; the first key only shows it.
    int KeyTarget(TCursorKey key, int pageRows, const TRowView &view) const;
    // Where type-ahead starts looking: past the cursor when typing anew.
    int TypeAheadFrom(bool afresh, const TRowView &view) const;

private:
    int rowCount_ = 0;
    int hot_ = -1;
    int current_ = -1;
    // Seen since the rows changed: hot, or marked while the keyboard is in use.
    bool shown_ = false;
    // Put where something put it (a key, the pointer, a title asked for),
    // not merely on a new list's row 0.
    bool placed_ = false;
};
