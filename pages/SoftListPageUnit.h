// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Page 2: the titles of a list, one 50-pixel row each, under the count band.

#include "catalog/SoftList.h"
#include "pages/RowCursor.h"
#include "pages/TitleSizeCache.h"
#include "toolkit/Events.h"
#include "toolkit/ScrollPageUnit.h"

#include <QElapsedTimer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TExLabel;
class TRowsBox;

using TSelectTitleEvent = std::function<void(QObject *sender, int32_t titleIndex)>;

// The rows can outgrow the tallest widget Qt allows (a million titles make
// 50,000,000 pixels), so the rows box is only as tall as the view: the page's
// vertical position maps onto the rows, pixel for pixel, and the box paints
// and hit-tests the rows that stand in it at that position.
class TSoftListPage : public TScrollPage {
public:
    // Lists titles of softs, which must outlive the page.
    TSoftListPage(QWidget *mainWindow, const TSofts &softs);

    // The rows of the list, in list order: the page shows the list, which
    // must outlive it or be followed by another SetList, and follows its
    // changes. Measures no title and does not repaint; the hot row becomes
    // the title under the pointer, or none, and the row cursor row 0. So
    // after every change of the list, which the page repaints; a re-sort
    // keeps the row cursor on its title.
    void SetList(const TSoftList &list);

    const TSofts &Catalog() const { return softs_; }
    int RowCount() const { return list_->Count(); }
    // The catalog index of the row's title; -1 outside the rows.
    int32_t TitleIndexOfRow(int row) const;
    int HotRow() const { return cursor_.Hot(); }
    // The row cursor: the row the keys move from and Enter opens, the
    // pointer's hot row while there is one; -1 in an empty list. It starts
    // unseen on row 0 of a new list and is painted hot once a key moves it.
    int CurrentRow() const { return cursor_.Current(); }
    // The row cursor onto the first row of the title, when it is listed;
    // scrolled into view while the keyboard is in use.
    void SetCurrentTitle(int32_t titleIndex);
    // The same onto the row; none outside the rows.
    void PlaceCursor(int row);
    // The row cursor is the chosen row: a key has shown it, or the pointer.
    bool RowSelected(int row) const;
    // Moves the row cursor as the keys do: shown hot, scrolled into view and
    // told to screen readers.
    void MoveCursor(int row);
    // Type-ahead: the typed text (keys, or what the input method commits)
    // moves the row cursor as the keys do to the next title whose title,
    // folded as a search folds it, kana included, begins with what was
    // typed since the last pause of a second; from the cursor's row itself
    // while the typing goes on. Nothing moves when no title begins so.
    void TypeAhead(const QString &text);
    // "検索結果 n 件"
    QString CountText() const;
    // Where the row's title lies in RowsBox() coordinates (measured on
    // first need); empty for an empty title, a null rectangle outside the
    // rows.
    QRect TitleRectInRowsBox(int row) const;
    // The lowest row whose title contains the point of the rows box; -1 for none.
    int RowAt(QPoint point) const;
    // Scrolls the page just enough to show the row's 50-pixel band.
    void ScrollRowIntoView(int row);
    QWidget *RowsBox() const;
    // How many titles the page has measured in its life.
    int TitleMeasurements() const { return titleSizes_.Measurements(); }

    TExLabel *ResearchLabel = nullptr;
    TSelectTitleEvent OnSelectTitle;
    TNotifyEvent OnResearch;

    void DoMouseLeave() override;
    void PageOnPaint(QWidget *sender, QPainter &canvas) override;
    // The count over the rows.
    std::vector<TAccessibleItem> PaintedItems() const override;
    // Scrolls, then lets the highlight follow the rows that moved under the pointer.
    void WheelScroll(Qt::KeyboardModifiers modifiers, int wheelDelta) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TRowsBox;

    // Where row 0 starts in the page's content.
    static constexpr int RowsTop = 100;

    // The rows' extent: every band and one empty band after the last.
    qint64 RowsHeight() const;
    // How far the rows are scrolled past the rows box's top.
    int RowsScroll() const;
    // Row coordinates (row i at y 50·i) to RowsBox() coordinates.
    int RowTop(int row) const;
    // Where the row's title lies in row coordinates, before the page's
    // scroll: TitleRectInRowsBox without the scroll and the check of the row.
    QRect UnscrolledTitleRect(int row) const;

    void PaintRows(QPainter &canvas, const QRect &clip) const;
    void DrawRow(QPainter &canvas, int row) const;
    void DrawTitle(QPainter &canvas, int row, bool hot) const;
    // The pixels a change of the hot row touches: the title's text, its
    // shadow and underline, and the focus mark while the rows box has the focus.
    QRegion HotArea(int row) const;
    QRect FocusMark(int row) const;
    void SetHotRow(int row);
    void RepaintHotRows(TRowChange change);
    // Moves the row cursor and shows it, telling readers of the selection
    // (MoveCursor also tells them the focus).
    void ShowCursor(int row);
    void PointerMoved(QPoint point);
    void RowsBoxClicked(QPoint point);
    bool RowsBoxKey(int key);
    void RowsBoxFocusIn(Qt::FocusReason reason);
    // The rows in view, as the row cursor needs them.
    TRowView View() const;
    // Repaints the focus marks of a move of the row cursor.
    void RepaintFocusMarks(TRowChange change);
    // After new rows: their layout, and the hot row anew.
    void RowsChanged();
    void ListChanged(const TListChange &change);
    void LayOutRows();
    void PlaceContent();

    const TSofts &softs_;
    TRowsBox *rowsBox_ = nullptr;
    const TSoftList noRows_;
    const TSoftList *list_ = &noRows_;
    TRowCursor cursor_;
    // Gone with the page, for the lists it watched.
    const std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    int paintedRowsScroll_ = 0;
    QString typed_;
    QElapsedTimer sinceTyped_;
    mutable TTitleSizeCache titleSizes_;
};
