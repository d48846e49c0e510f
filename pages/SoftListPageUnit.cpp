#include "pages/SoftListPageUnit.h"

#include "catalog/Formatting.h"
#include "platform/Fonts.h"
#include "platform/ScreenCursor.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/HouseColours.h"

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int RowHeight = 50;
const QColor TitleColor(32, 32, 32);

void SetCanvasFontSize(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    SetFontSize(font, points);
    canvas.setFont(font);
}

}  // namespace

// The paint box that holds every row; it paints no background of its own.
class TRowsBox : public QWidget {
public:
    explicit TRowsBox(TSoftListPage *page) : QWidget(page->Content()), page_(page) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter canvas(this);
        page_->PaintRows(canvas, event->rect());
    }
    void mouseMoveEvent(QMouseEvent *event) override { page_->PointerMoved(event->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            page_->RowsBoxClicked();
    }

private:
    TSoftListPage *page_;
};

TSoftListPage::TSoftListPage(QWidget *mainWindow, const TSofts &softs) : TScrollPage(mainWindow), softs_(softs)
{
    rowsBox_ = new TRowsBox(this);
    rowsBox_->move(0, 100);

    ResearchLabel = new TExLabel(Content());
    ResearchLabel->move(150, 50);
    ResearchLabel->SetFontSize(10);
    ResearchLabel->SetCaption(QStringLiteral("再検索"));
    ResearchLabel->OnClick = [this](QObject *) { Raise(OnResearch, this); };
}

QWidget *TSoftListPage::RowsBox() const
{
    return rowsBox_;
}

void TSoftListPage::SetList(const TSoftList &list)
{
    const int count = list.Count();
    rows_.assign(count, TListRow());

    // Measured once here, not at each paint or pointer movement.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&scratch);
    canvas.setFont(rowsBox_->font());
    SetCanvasFontSize(canvas, 12);

    tallestTitle_ = 0;
    for (int i = 0; i < count; ++i) {
        TListRow &row = rows_[i];
        row.SoftIndex = list.IndexAt(i);
        row.TitleRect = QRect(100, RowHeight * i + 3, 500, 200);
        MeasureText(canvas, Cp932ToQString(list.SoftAt(i)->Title), row.TitleRect);
        tallestTitle_ = std::max(tallestTitle_, row.TitleRect.height());
    }

    rowsBox_->resize(rowsBox_->width(), RowHeight * count + RowHeight);
    FitRowsBoxWidth();
}

int TSoftListPage::RowAt(QPoint point) const
{
    // Row i's title starts at y 50·i + 3 and is at most tallestTitle_ high.
    if (point.y() < 3)
        return -1;
    const int first = std::max(0, (point.y() - 3 - tallestTitle_) / RowHeight);
    const int last = std::min(static_cast<int>(rows_.size()) - 1, (point.y() - 3) / RowHeight);
    for (int i = first; i <= last; ++i) {
        if (rows_[i].TitleRect.contains(point))
            return i;
    }
    return -1;
}

void TSoftListPage::PageOnPaint(QWidget *sender, QPainter &canvas)
{
    TScrollPage::PageOnPaint(sender, canvas);
    const int width = sender->width();

    if (width - 70 > 150)
        canvas.fillRect(QRect(QPoint(150, 65), QPoint(width - 70 - 1, 85 - 1)), HeadingBandGray);

    SetCanvasFontSize(canvas, 12);
    const QString count = QStringLiteral("検索結果 %1 件").arg(rows_.size());
    const int textWidth = canvas.fontMetrics().horizontalAdvance(count);
    TextOutShadow(canvas, (width - 80 - textWidth) / 2 + 80, 67, count, Qt::white);
}

void TSoftListPage::PaintRows(QPainter &canvas, const QRect &clip) const
{
    const int first = std::max(0, clip.top() / RowHeight);
    const int last = std::min(static_cast<int>(rows_.size()) - 1, (clip.top() + clip.height()) / RowHeight);
    for (int i = first; i <= last; ++i)
        DrawRow(canvas, i);
}

void TSoftListPage::DrawRow(QPainter &canvas, int row) const
{
    const int y0 = RowHeight * row;
    const int32_t softIndex = rows_[row].SoftIndex;
    const TSoft &soft = softs_.Items(softIndex);
    const int width = rowsBox_->width();

    if (soft.Platform >= 1)
        DM->ImagePlathome.Draw(canvas, 55, y0 + 4, soft.Platform - 1);

    DrawTitle(canvas, row, row == hotRow_);

    // Media marks, right-aligned on the first line; the first set flag is rightmost.
    int x = width - 6;
    const struct {
        bool set;
        int image;
    } marks[] = {{soft.HasCM, 1}, {soft.HasDemo, 0}, {soft.HasGraph, 2}};
    for (const auto &mark : marks) {
        if (!mark.set)
            continue;
        x -= DM->ImageCM.Width();
        DM->ImageCM.Draw(canvas, x, y0 + 3, mark.image);
    }

    // Second line, right to left: date, date mark, price, price mark, genre badge.
    SetCanvasFontSize(canvas, 10);
    x = width - 6;
    const int centre = y0 + 34;
    const int textTop = centre - canvas.fontMetrics().height() / 2;
    const TImageList &marksList = DM->ImageChar;
    const int markTop = centre - marksList.Height() / 2;

    const QString date = Cp932ToQString(FormatReleaseDate(softIndex, false));
    x -= canvas.fontMetrics().horizontalAdvance(date);
    TextOutShadow(canvas, x, textTop, date, Qt::black);

    x -= marksList.Width() + 4;
    marksList.Draw(canvas, x, markTop, 1);

    const QString price = Cp932ToQString(FormatPriceWithChange(softIndex, false));
    x -= canvas.fontMetrics().horizontalAdvance(price) + 8;
    TextOutShadow(canvas, x, textTop, price, Qt::black);

    x -= marksList.Width() + 4;
    marksList.Draw(canvas, x, markTop, 0);

    x -= DM->ImageGenre.Width() + 4;
    if (soft.Genre >= 1)
        DM->ImageGenre.Draw(canvas, x, centre - DM->ImageGenre.Height() / 2, soft.Genre - 1);

    canvas.setPen(ShadowGray);
    if (width > 88)
        canvas.drawLine(88, y0 + 48, width - 1, y0 + 48);
}

void TSoftListPage::DrawTitle(QPainter &canvas, int row, bool hot) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    SetCanvasFontSize(canvas, 12);
    const QRect &rect = rows_[row].TitleRect;
    DrawShadowText(canvas, Cp932ToQString(softs_.Items(rows_[row].SoftIndex).Title), rect, hot ? Qt::red : TitleColor);
    // The normal state paints the underline in the background's white.
    canvas.setPen(hot ? Qt::red : Qt::white);
    if (rect.width() > 0) {
        const int underline = rect.top() + rect.height();
        canvas.drawLine(rect.left(), underline, rect.left() + rect.width() - 1, underline);
    }
}

QRect TSoftListPage::TitleArea(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return QRect();
    const QRect &rect = rows_[row].TitleRect;
    return QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1));
}

void TSoftListPage::PointerMoved(QPoint point)
{
    const int row = RowAt(point);
    if (row == hotRow_)
        return;
    const int previous = hotRow_;
    hotRow_ = row;
    // Only the two titles concerned are redrawn, at once.
    rowsBox_->repaint(QRegion(TitleArea(previous)) + TitleArea(row));
    SetScreenCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TSoftListPage::RowsBoxClicked()
{
    if (OnSelectTitle && hotRow_ >= 0 && hotRow_ < static_cast<int>(rows_.size()))
        OnSelectTitle(this, rows_[hotRow_].SoftIndex);
}

void TSoftListPage::DoMouseLeave()
{
    TScrollPage::DoMouseLeave();
    SetScreenCursor(Qt::ArrowCursor);
}

void TSoftListPage::WheelScroll(Qt::KeyboardModifiers shift, int wheelDelta)
{
    TScrollPage::WheelScroll(shift, wheelDelta);
    PointerMoved(rowsBox_->mapFromGlobal(QCursor::pos()));
}

void TSoftListPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    FitRowsBoxWidth();
}

bool TSoftListPage::viewportEvent(QEvent *event)
{
    // A scroll bar that appears or goes also changes the client width.
    if (event->type() == QEvent::Resize)
        FitRowsBoxWidth();
    return TScrollPage::viewportEvent(event);
}

void TSoftListPage::FitRowsBoxWidth()
{
    if (rowsBox_)
        rowsBox_->resize(viewport()->width() - 16, rowsBox_->height());
}
