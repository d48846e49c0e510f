#pragma once
// Page 2: the titles of a list, one 50-pixel row each, under the count band.

#include "catalog/SoftUnit.h"
#include "toolkit/Events.h"
#include "toolkit/ScrollPageUnit.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

class TExLabel;
class TRowsBox;

struct TListRow {
    int32_t SoftIndex = -1;
    // Where the title's text lies in the rows box: its hot zone and the
    // extent of its underline (empty for an empty title).
    QRect TitleRect;
};

using TSelectTitleEvent = std::function<void(QObject *sender, int32_t softIndex)>;

class TSoftListPage : public TScrollPage {
public:
    // Lists titles of softs, which must outlive the page.
    TSoftListPage(QWidget *mainWindow, const TSofts &softs);

    // Rebuilds the rows from the list (the page keeps no reference to it);
    // measures every title once. Does not repaint and keeps HotRow.
    void SetList(const TSoftList &list);

    QWidget *RowsBox() const;
    const std::vector<TListRow> &Rows() const { return rows_; }
    int HotRow() const { return hotRow_; }
    // The lowest row whose title contains the point of the rows box; -1 for none.
    int RowAt(QPoint point) const;

    TExLabel *ResearchLabel = nullptr;
    TSelectTitleEvent OnSelectTitle;
    TNotifyEvent OnResearch;

    void DoMouseLeave() override;
    void PageOnPaint(QWidget *sender, QPainter &canvas) override;
    // Scrolls, then lets the highlight follow the rows that moved under the pointer.
    void WheelScroll(Qt::KeyboardModifiers shift, int wheelDelta) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    friend class TRowsBox;

    void PaintRows(QPainter &canvas, const QRect &clip) const;
    void DrawRow(QPainter &canvas, int row) const;
    void DrawTitle(QPainter &canvas, int row, bool hot) const;
    // The pixels DrawTitle touches: the text, its shadow and the underline.
    QRect TitleArea(int row) const;
    void PointerMoved(QPoint point);
    void RowsBoxClicked();
    void FitRowsBoxWidth();

    const TSofts &softs_;
    TRowsBox *rowsBox_ = nullptr;
    std::vector<TListRow> rows_;
    int hotRow_ = -1;
    int tallestTitle_ = 0;  // bounds the rows RowAt has to look at
};
