// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/RowCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A 100-row list whose view shows rows 0 to 9, 10 rows a page.
constexpr int Rows = 100;
constexpr int PageRows = 10;
constexpr TRowView Top{0, 0, 9};
// The same list scrolled by the wheel to rows 40 to 49.
constexpr TRowView Scrolled{40, 40, 49};

TEST(RowCursorTest, ANewListHasItsCursorUnseenOnRowZeroAndNoHotRow)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    EXPECT_EQ(cursor.Current(), 0);
    EXPECT_EQ(cursor.Hot(), -1);
    EXPECT_FALSE(cursor.Seen());
    EXPECT_FALSE(cursor.Selected(0));

    cursor.Reset(0, false);
    EXPECT_EQ(cursor.Current(), -1);
    EXPECT_FALSE(cursor.Selected(-1));

    // Where the keyboard is at work on the rows, the new list's row 0 is seen at once.
    cursor.Reset(Rows, true);
    EXPECT_TRUE(cursor.Seen());
    EXPECT_TRUE(cursor.Selected(0));
}

struct TKeyCase {
    std::string name;
    // What happened since the list was new.
    std::function<void(TRowCursor &)> before;
    TRowView view;
    TCursorKey key;
    int expected;
};

void PrintTo(const TKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowCursorKeyTest : public testing::TestWithParam<TKeyCase> {};

TEST_P(RowCursorKeyTest, MovesTheCursorWhereTheKeysSay)
{
    const TKeyCase &c = GetParam();
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    c.before(cursor);
    EXPECT_EQ(cursor.KeyTarget(c.key, PageRows, c.view), c.expected);
}

const auto Nothing = [](TRowCursor &) {};
const auto ShownAt = [](int row) { return [row](TRowCursor &cursor) { cursor.Show(row); }; };
const auto PlacedAt = [](int row) { return [row](TRowCursor &cursor) { cursor.Place(row); }; };

INSTANTIATE_TEST_SUITE_P(Keys, RowCursorKeyTest,
                         testing::Values(
                             // The first key shows the unseen cursor where it stands.
                             TKeyCase{"FirstDownShowsRowZero", Nothing, Top, TCursorKey::Down, 0},
                             TKeyCase{"FirstPageDownShowsRowZero", Nothing, Top, TCursorKey::PageDown, 0},
                             TKeyCase{"FirstUpShowsRowZero", Nothing, Top, TCursorKey::Up, 0},
                             // Scrolled away from an unplaced cursor, it comes to light on the first row in view.
                             TKeyCase{"FirstDownAfterTheWheel", Nothing, Scrolled, TCursorKey::Down, 40},
                             // A placed cursor (the title viewed last) shows where it was put, in view or not.
                             TKeyCase{"FirstDownOnAPlacedCursor", PlacedAt(70), Scrolled, TCursorKey::Down, 70},
                             // A seen cursor moves by one, a page, or to an end, within the rows.
                             TKeyCase{"Down", ShownAt(5), Top, TCursorKey::Down, 6},
                             TKeyCase{"Up", ShownAt(5), Top, TCursorKey::Up, 4},
                             TKeyCase{"UpStopsAtRowZero", ShownAt(0), Top, TCursorKey::Up, 0},
                             TKeyCase{"DownStopsAtTheLastRow", ShownAt(99), Top, TCursorKey::Down, 99},
                             TKeyCase{"PageDown", ShownAt(5), Top, TCursorKey::PageDown, 15},
                             TKeyCase{"PageDownStopsAtTheLastRow", ShownAt(95), Top, TCursorKey::PageDown, 99},
                             TKeyCase{"PageUpStopsAtRowZero", ShownAt(5), Top, TCursorKey::PageUp, 0},
                             TKeyCase{"Home", ShownAt(50), Scrolled, TCursorKey::Home, 0},
                             TKeyCase{"End", Nothing, Top, TCursorKey::End, 99},
                             // The pointer's hot row is the cursor's, seen: the keys go on from it.
                             TKeyCase{"DownFromTheHotRow",
                                      [](TRowCursor &cursor) {
                                          TRowChange current;
                                          cursor.PointerAt(7, current);
                                      },
                                      Top, TCursorKey::Down, 8},
                             // The pointer leaving the rows leaves the cursor where it made it, unseen but placed.
                             TKeyCase{"DownAfterThePointerLeft",
                                      [](TRowCursor &cursor) {
                                          TRowChange current;
                                          cursor.PointerAt(7, current);
                                          cursor.PointerAt(-1, current);
                                      },
                                      Scrolled, TCursorKey::Down, 7}),
                         [](const testing::TestParamInfo<TKeyCase> &param) { return param.param.name; });

TEST(RowCursorTest, APageIsAtLeastOneRow)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    cursor.Show(5);
    EXPECT_EQ(cursor.KeyTarget(TCursorKey::PageDown, 0, Top), 6);
}

TEST(RowCursorTest, ShowingTellsTheRowsToRepaintAndWhetherTheRowLeftWasSelected)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    TCursorShown shown = cursor.Show(0);
    EXPECT_EQ(shown.current.from, 0);
    EXPECT_FALSE(shown.current.Changed());
    EXPECT_EQ(shown.hot.from, -1);
    EXPECT_EQ(shown.hot.to, 0);
    EXPECT_FALSE(shown.previousSelected);

    shown = cursor.Show(1);
    EXPECT_EQ(shown.current.from, 0);
    EXPECT_EQ(shown.current.to, 1);
    EXPECT_EQ(shown.hot.from, 0);
    EXPECT_EQ(shown.hot.to, 1);
    EXPECT_TRUE(shown.previousSelected);
    EXPECT_TRUE(cursor.Selected(1));
    EXPECT_FALSE(cursor.Selected(0));
}

TEST(RowCursorTest, ThePointerMakesItsRowHotAndTheCursorsAndLeavingKeepsTheCursor)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    TRowChange current;
    const TRowChange hot = cursor.PointerAt(3, current);
    EXPECT_EQ(hot.from, -1);
    EXPECT_EQ(hot.to, 3);
    EXPECT_EQ(current.from, 0);
    EXPECT_EQ(current.to, 3);
    EXPECT_TRUE(cursor.Selected(3));

    // Off the titles: nothing hot, the cursor stays, no longer selected.
    const TRowChange left = cursor.PointerAt(-1, current);
    EXPECT_EQ(left.from, 3);
    EXPECT_EQ(left.to, -1);
    EXPECT_FALSE(current.Changed());
    EXPECT_EQ(cursor.Current(), 3);
    EXPECT_FALSE(cursor.Selected(3));
}

TEST(RowCursorTest, PlacingOutsideTheRowsChangesNothing)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    EXPECT_FALSE(cursor.Place(-1).Changed());
    EXPECT_FALSE(cursor.Place(Rows).Changed());
    EXPECT_EQ(cursor.Current(), 0);
    // Not placed: after the wheel the first key still shows the first row in view.
    EXPECT_EQ(cursor.KeyTarget(TCursorKey::Down, PageRows, Scrolled), 40);

    const TRowChange placed = cursor.Place(60);
    EXPECT_EQ(placed.from, 0);
    EXPECT_EQ(placed.to, 60);
    // A placed cursor stays unseen until a key shows it.
    EXPECT_FALSE(cursor.Selected(60));
}

struct TTypeAheadCase {
    std::string name;
    std::function<void(TRowCursor &)> before;
    bool afresh;
    TRowView view;
    int expected;
};

void PrintTo(const TTypeAheadCase &c, std::ostream *os)
{
    *os << c.name;
}

class RowCursorTypeAheadTest : public testing::TestWithParam<TTypeAheadCase> {};

TEST_P(RowCursorTypeAheadTest, StartsLookingWhereTheTypingSays)
{
    const TTypeAheadCase &c = GetParam();
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    c.before(cursor);
    EXPECT_EQ(cursor.TypeAheadFrom(c.afresh, c.view), c.expected);
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, RowCursorTypeAheadTest,
                         testing::Values(
                             // An unseen cursor: from its own row (or the first in view), so row 0 itself can be found.
                             TTypeAheadCase{"UnseenFromRowZero", Nothing, true, Top, 0},
                             TTypeAheadCase{"UnseenAfterTheWheel", Nothing, true, Scrolled, 40},
                             // A seen cursor: typing anew looks past it, typing on includes it.
                             TTypeAheadCase{"AnewPastTheCursor", ShownAt(5), true, Top, 6},
                             TTypeAheadCase{"OnFromTheCursor", ShownAt(5), false, Top, 5},
                             // Past the last row the page wraps round to row 0.
                             TTypeAheadCase{"AnewPastTheLastRow", ShownAt(99), true, Top, 100}),
                         [](const testing::TestParamInfo<TTypeAheadCase> &param) { return param.param.name; });

TEST(RowCursorTest, ComingToTheFrontWithFocusCuesSeesTheCursor)
{
    TRowCursor cursor;
    cursor.Reset(Rows, false);
    cursor.Place(12);
    cursor.MarkShown();
    EXPECT_TRUE(cursor.Selected(12));
    EXPECT_EQ(cursor.KeyTarget(TCursorKey::Down, PageRows, Top), 13);
}

}  // namespace
