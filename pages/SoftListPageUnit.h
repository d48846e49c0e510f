#pragma once
// Page 2: the titles of a list, one 50-pixel row each, under the count band.

#include "catalog/SoftList.h"
#include "pages/TitleSizeCache.h"
#include "toolkit/Events.h"
#include "toolkit/ScrollPageUnit.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class TExLabel;
class TRowsBox;

using TSelectTitleEvent = std::function<void(QObject *sender, int32_t softIndex)>;

// The rows can outgrow the tallest widget Qt allows (a million titles make
// 50,000,000 pixels), so the rows box is only as tall as the view: the page's
// vertical position maps onto the rows, pixel for pixel, and the box paints
// and hit-tests the rows that stand in it at that position.
class TSoftListPage : public TScrollPage {
public:
    // Lists titles of softs, which must outlive the page.
    TSoftListPage(QWidget *mainWindow, const TSofts &softs);

    // The rows of the list, in list order (the page keeps no reference to
    // the list). Measures no title and does not repaint; the hot row becomes
    // the title under the pointer, or none.
    void SetList(const TSoftList &list);
    // The same from catalog indices, which may repeat.
    void SetRows(std::vector<int32_t> softIndices);

    const TSofts &Catalog() const { return softs_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The catalog index of the row's title; -1 outside the rows.
    int32_t SoftIndexOfRow(int row) const;
    int HotRow() const { return hotRow_; }
    // Where the row's title lies in RowsBox() coordinates (measured on
    // first need); empty for an empty title, a null rectangle outside the
    // rows.
    QRect TitleRectOfRow(int row) const;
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
    void WheelScroll(Qt::KeyboardModifiers shift, int wheelDelta) override;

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
    QRect TitleRectInRows(int row) const;

    void PaintRows(QPainter &canvas, const QRect &clip) const;
    void DrawRow(QPainter &canvas, int row) const;
    void DrawTitle(QPainter &canvas, int row, bool hot) const;
    // The pixels a change of the hot row touches: the title's text, its
    // shadow and underline, and the focus mark while the rows box has the focus.
    QRegion HotArea(int row) const;
    QRect FocusMark(int row) const;
    void SetHotRow(int row);
    void PointerMoved(QPoint point);
    void RowsBoxClicked(QPoint point);
    bool RowsBoxKey(int key);
    void RowsBoxFocusIn(Qt::FocusReason reason);
    int FirstRowInView() const;
    // After new rows: their layout, and the hot row anew.
    void RowsChanged();
    void LayOutRows();
    void PlaceContent();
    // "検索結果 n 件"
    QString CountText() const;

    const TSofts &softs_;
    TRowsBox *rowsBox_ = nullptr;
    std::vector<int32_t> rows_;  // catalog indices, in list order
    int hotRow_ = -1;
    int paintedRowsScroll_ = 0;
    mutable TTitleSizeCache titleSizes_;
};
