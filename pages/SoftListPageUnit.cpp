// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/SoftListPageUnit.h"

#include "catalog/Formatting.h"
#include "catalog/KanaFolding.h"
#include "catalog/jstrm.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/ScreenCursor.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"
#include "toolkit/HouseColours.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <string_view>

namespace {

constexpr int RowHeight = 50;
// A pause this long starts the typed text afresh.
constexpr qint64 TypeAheadPauseMs = 1000;
constexpr int TitleLeft = 100;
constexpr int TitleTop = 3;  // below the row's top
constexpr int TitlePoints = 12;
constexpr int MaxTitleBytes = 255;
const QColor TitleColor(32, 32, 32);

// What to repaint to draw or erase what lies in area. At a scale other than
// 1 the edges of a line or a glyph fall on device pixels that the logical
// rectangles leave out: there it reaches a pixel further all round.
QRegion RepaintArea(const QWidget *box, const QRegion &area)
{
    if (box->devicePixelRatio() == 1)
        return area;
    QRegion grown;
    for (const QRect &rect : area)
        grown += rect.adjusted(-1, -1, 1, 1);
    return grown;
}

// More lines than the title can lay out: every CR and LF byte may start
// one (CP932 never uses them inside a two-byte character).
int LinesBound(std::string_view title)
{
    if (title.empty())
        return 0;
    return 1
           + static_cast<int>(std::count_if(title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }));
}

}  // namespace

// The paint box that shows the rows standing in the view; it paints no
// background of its own. Its handlers report their own exceptions.
class TRowsBox : public QWidget {
public:
    explicit TRowsBox(TSoftListPage *page) : QWidget(page->Content()), page_(page)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // What the input method commits is typed ahead.
        setAttribute(Qt::WA_InputMethodEnabled);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        switch (query) {
        case Qt::ImEnabled: return true;
        case Qt::ImCursorRectangle: return page_->FocusMark(page_->CurrentRow());
        case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText);
        default: return QWidget::inputMethodQuery(query);
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ReportExceptions([&] {
            QPainter canvas(this);
            page_->PaintRows(canvas, event->rect());
        });
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        ReportExceptions([&] { page_->PointerMoved(event->position().toPoint()); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        ReportExceptions([&] {
            const QPoint point = event->position().toPoint();
            if (event->button() == Qt::LeftButton && rect().contains(point))
                page_->RowsBoxClicked(point);
        });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        bool handled = false;
        ReportExceptions([&] {
            handled = page_->RowsBoxKey(event->key());
            const QString text = event->text();
            const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!handled && !command && !text.isEmpty() && text.front().isPrint()) {
                page_->TypeAhead(text);
                handled = true;
            }
        });
        if (!handled)
            QWidget::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        ReportExceptions([&] {
            if (!event->commitString().isEmpty())
                page_->TypeAhead(event->commitString());
        });
        event->accept();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        ReportExceptions([&] { page_->RowsBoxFocusIn(event->reason()); });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        ReportExceptions([&] { update(RepaintArea(this, page_->FocusMark(page_->CurrentRow()))); });
    }

private:
    TSoftListPage *page_;
};

TSoftListPage::TSoftListPage(QWidget *mainWindow, const TSofts &softs)
    : TScrollPage(mainWindow), softs_(softs), noRows_(softs, {}), titleSizes_(softs)
{
    // The page positions its content itself: the rows can be taller than
    // any widget, so the scroll area must not size its bars by the content.
    QWidget *content = takeWidget();
    content->setParent(viewport());
    content->show();
    // The rows box is the page's one keyboard stop.
    setFocusPolicy(Qt::NoFocus);

    rowsBox_ = new TRowsBox(this);
    rowsBox_->move(0, RowsTop);

    ResearchLabel = new TExLabel(Content());
    ResearchLabel->move(150, 50);
    ResearchLabel->SetFontSize(10);
    ResearchLabel->SetCaption(QStringLiteral("再検索"));
    ResearchLabel->OnClick = [this](QObject *) { Raise(OnResearch, this); };

    LayOutRows();
}

QWidget *TSoftListPage::RowsBox() const
{
    return rowsBox_;
}

// The page reads the rows from the list, copying none: a re-sort of a
// long list shows the rows in view while its sort is still under way.
void TSoftListPage::SetList(const TSoftList &list)
{
    list_ = &list;
    // The page follows the list while it shows it and lives; a list the
    // page has left may outlive it.
    const std::weak_ptr<const bool> alive = alive_;
    const auto showing = [this, alive, &list] { return !alive.expired() && list_ == &list; };
    list.Watch(TListWatcher{[this, showing] { return showing() ? cursor_.Current() : -1; },
                            [this, showing](const TListChange &change) {
                                if (showing())
                                    ListChanged(change);
                            }});
    RowsChanged();
}

void TSoftListPage::ListChanged(const TListChange &change)
{
    RowsChanged();
    if (!change.Sorted) {
        update();
        return;
    }
    // The row cursor stays with its title. The page's scrolled content is
    // opaque: repainting the page alone would leave the rows as they were.
    PlaceCursor(change.Followed);
    Content()->repaint();
}

void TSoftListPage::RowsChanged()
{
    LayOutRows();
    // The hot row is decided anew, as after a wheel turn: the title under
    // the pointer, so that a click never opens whatever title merely took
    // the place of the one that was hot. The row cursor starts on row 0,
    // seen at once only where the keyboard is at work on the rows.
    cursor_.Reset(RowCount(), rowsBox_->hasFocus() && FocusCuesShown());
    NotifyItemsReset(rowsBox_);
    const QPoint pointer = QCursor::pos();
    if (rowsBox_->isVisible() && QApplication::widgetAt(pointer) == rowsBox_)
        PointerMoved(rowsBox_->mapFromGlobal(pointer));
}

int32_t TSoftListPage::TitleIndexOfRow(int row) const
{
    return list_->IndexAt(row);
}

qint64 TSoftListPage::RowsHeight() const
{
    return qint64(RowHeight) * RowCount() + RowHeight;
}

int TSoftListPage::RowsScroll() const
{
    return std::max(0, verticalScrollBar()->value() - RowsTop);
}

int TSoftListPage::RowTop(int row) const
{
    return RowHeight * row - RowsScroll();
}

QRect TSoftListPage::UnscrolledTitleRect(int row) const
{
    QFont font = rowsBox_->font();
    SetFontSize(font, TitlePoints);
    return QRect(QPoint(TitleLeft, RowHeight * row + TitleTop), titleSizes_.SizeOf(list_->IndexAt(row), font));
}

QRect TSoftListPage::TitleRectInRowsBox(int row) const
{
    if (row < 0 || row >= RowCount())
        return QRect();
    return UnscrolledTitleRect(row).translated(0, -RowsScroll());
}

// Exact as the lowest row whose title contains the point, looking only at
// the rows whose titles could reach down to it.
int TSoftListPage::RowAt(QPoint point) const
{
    const QPoint inRows(point.x(), point.y() + RowsScroll());
    if (inRows.y() < TitleTop || RowCount() == 0)
        return -1;
    QFont font = rowsBox_->font();
    SetFontSize(font, TitlePoints);
    // A generous bound of one laid-out line, whatever fallback faces it uses.
    const int lineBound = 3 * QFontMetrics(font).height();
    const int last = std::min(RowCount() - 1, (inRows.y() - TitleTop) / RowHeight);
    const int first = std::max(0, (inRows.y() - TitleTop - (MaxTitleBytes + 1) * lineBound) / RowHeight);
    list_->Preview(first, last - first + 1);
    for (int i = first; i <= last; ++i) {
        const int top = RowHeight * i + TitleTop;
        if (top + LinesBound(softs_.Listed(list_->IndexAt(i)).Title) * lineBound <= inRows.y())
            continue;
        if (UnscrolledTitleRect(i).contains(inRows))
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
    const QString count = CountText();
    const int textWidth = canvas.fontMetrics().horizontalAdvance(count);
    TextOutShadow(canvas, CentredRightOf(StripWidth, width, textWidth), 67, count, Qt::white);
}

QString TSoftListPage::CountText() const
{
    return QStringLiteral("検索結果 %1 件").arg(RowCount());
}

std::vector<TAccessibleItem> TSoftListPage::PaintedItems() const
{
    TAccessibleItem count = PaintedText(font(), 12, QPoint(0, 67), CountText());
    count.Rect.moveLeft(CentredRightOf(StripWidth, BackBox()->width(), count.Rect.width()));
    return {count};
}

void TSoftListPage::PaintRows(QPainter &canvas, const QRect &clip) const
{
    const int scroll = RowsScroll();
    const int first = std::max(0, (clip.top() + scroll) / RowHeight);
    const int last = std::min(RowCount() - 1, (clip.top() + clip.height() + scroll) / RowHeight);
    list_->Preview(first, last - first + 1);
    for (int i = first; i <= last; ++i)
        DrawRow(canvas, i);
}

void TSoftListPage::DrawRow(QPainter &canvas, int row) const
{
    const int y0 = RowTop(row);
    const TListedSoft soft = softs_.Listed(list_->IndexAt(row));
    const int width = rowsBox_->width();

    if (soft.Platform >= 1)
        DM->ImagePlathome.Draw(canvas, 55, y0 + 4, soft.Platform - 1);

    DrawTitle(canvas, row, row == cursor_.Hot());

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

    const QString date = Cp932ToQString(FormatReleaseDate(soft, false));
    x -= canvas.fontMetrics().horizontalAdvance(date);
    TextOutShadow(canvas, x, textTop, date, Qt::black);

    x -= marksList.Width() + 4;
    marksList.Draw(canvas, x, markTop, 1);

    const QString price = Cp932ToQString(FormatPriceWithChange(soft));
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

    if (row == cursor_.Current() && rowsBox_->hasFocus() && FocusCuesShown()) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        const QRect mark = FocusMark(row);
        canvas.drawRect(mark.adjusted(0, 0, -1, -1));
    }
}

void TSoftListPage::DrawTitle(QPainter &canvas, int row, bool hot) const
{
    if (row < 0 || row >= RowCount())
        return;
    SetCanvasFontSize(canvas, TitlePoints);
    const QRect rect = TitleRectInRowsBox(row);
    DrawShadowText(canvas, Cp932ToQString(softs_.Listed(list_->IndexAt(row)).Title), rect, hot ? Qt::red : TitleColor);
    // The normal state paints the underline in the background's white.
    canvas.setPen(hot ? Qt::red : Qt::white);
    if (rect.width() > 0) {
        const int underline = rect.top() + rect.height();
        canvas.drawLine(rect.left(), underline, rect.left() + rect.width() - 1, underline);
    }
}

// Inside the row's band, clear of everything the row draws: between the
// platform logo and the title on the left, right of the marks and the date.
QRect TSoftListPage::FocusMark(int row) const
{
    if (row < 0 || row >= RowCount())
        return QRect();
    const int y0 = RowTop(row);
    return QRect(QPoint(96, y0 + 1), QPoint(rowsBox_->width() - 3, y0 + 46));
}

QRegion TSoftListPage::HotArea(int row) const
{
    if (row < 0 || row >= RowCount())
        return QRegion();
    const QRect rect = TitleRectInRowsBox(row);
    return QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1));
}

void TSoftListPage::SetHotRow(int row)
{
    RepaintHotRows(cursor_.SetHot(row));
}

void TSoftListPage::RepaintHotRows(TRowChange change)
{
    // Only the two titles concerned are redrawn, at once.
    if (change.Changed())
        rowsBox_->repaint(RepaintArea(rowsBox_, HotArea(change.from) + HotArea(change.to)));
}

void TSoftListPage::RepaintFocusMarks(TRowChange change)
{
    if (change.Changed() && rowsBox_->hasFocus() && FocusCuesShown())
        rowsBox_->repaint(RepaintArea(rowsBox_, QRegion(FocusMark(change.from)) + FocusMark(change.to)));
}

void TSoftListPage::MoveCursor(int row)
{
    ShowCursor(row);
    if (rowsBox_->hasFocus())
        NotifyItemFocus(rowsBox_, row);
}

void TSoftListPage::ShowCursor(int row)
{
    ScrollRowIntoView(row);
    const TCursorShown shown = cursor_.Show(row);
    RepaintFocusMarks(shown.current);
    RepaintHotRows(shown.hot);
    // As an item view tells a move of its current item.
    if (shown.current.Changed() && shown.previousSelected)
        NotifyItemSelected(rowsBox_, shown.current.from, false);
    NotifyItemSelected(rowsBox_, row, true);
}

bool TSoftListPage::RowSelected(int row) const
{
    return cursor_.Selected(row);
}

void TSoftListPage::SetCurrentTitle(int32_t titleIndex)
{
    PlaceCursor(list_->PositionOf(titleIndex));
}

void TSoftListPage::PlaceCursor(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    if (FocusCuesShown())
        ScrollRowIntoView(row);
    RepaintFocusMarks(cursor_.Place(row));
}

void TSoftListPage::PointerMoved(QPoint point)
{
    // The keys go on from the title the pointer made hot.
    TRowChange current;
    RepaintHotRows(cursor_.PointerAt(RowAt(point), current));
    RepaintFocusMarks(current);
    // Also when the hot row stays: coming back onto the hot title after
    // leaving the rows shows the hand again.
    SetScreenCursor(cursor_.Hot() >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The title under the click is the hot one, whatever the keyboard or a new
// list made hot before.
void TSoftListPage::RowsBoxClicked(QPoint point)
{
    PointerMoved(point);
    const int hot = cursor_.Hot();
    if (OnSelectTitle && hot >= 0 && hot < RowCount())
        OnSelectTitle(this, list_->IndexAt(hot));
}

// The keyboard moves the row cursor, which it shows hot as the pointer
// does. An unseen cursor is first shown where it stands; Enter opens the
// cursor's title.
bool TSoftListPage::RowsBoxKey(int key)
{
    if (RowCount() == 0)
        return false;
    TCursorKey move = TCursorKey::Up;
    switch (key) {
    case Qt::Key_Up: move = TCursorKey::Up; break;
    case Qt::Key_Down: move = TCursorKey::Down; break;
    case Qt::Key_PageUp: move = TCursorKey::PageUp; break;
    case Qt::Key_PageDown: move = TCursorKey::PageDown; break;
    case Qt::Key_Home: move = TCursorKey::Home; break;
    case Qt::Key_End: move = TCursorKey::End; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OnSelectTitle && cursor_.Current() >= 0)
            OnSelectTitle(this, list_->IndexAt(cursor_.Current()));
        return true;
    default: return false;
    }
    MoveCursor(cursor_.KeyTarget(move, viewport()->height() / RowHeight, View()));
    return true;
}

void TSoftListPage::TypeAhead(const QString &text)
{
    const bool afresh = !sinceTyped_.isValid() || sinceTyped_.elapsed() >= TypeAheadPauseMs;
    sinceTyped_.start();
    if (afresh)
        typed_.clear();
    // A space alone finds nothing worth a jump.
    if (typed_.isEmpty() && text.trimmed().isEmpty())
        return;
    typed_ += text;
    const std::optional<std::string> bytes = QStringToCp932(QString::fromStdString(FoldKanaUtf8(typed_.toStdString())));
    if (RowCount() == 0 || !bytes)
        return;
    const std::string prefix = NormalizeKeyword(*bytes, true);
    const int from = cursor_.TypeAheadFrom(afresh, View());
    std::string folded;
    for (int k = 0; k < RowCount(); ++k) {
        const int row = (from + k) % RowCount();
        FoldKanaInto(softs_.Listed(list_->IndexAt(row)).NormalizedTitle, folded);
        if (folded.starts_with(prefix)) {
            MoveCursor(row);
            return;
        }
    }
}

void TSoftListPage::RowsBoxFocusIn(Qt::FocusReason reason)
{
    if (cursor_.Current() < 0)
        return;
    // Arriving by Tab, the row cursor shows at once, hot; the page coming
    // to the front shows only its mark, and that only while the keyboard is
    // in use.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        ShowCursor(cursor_.FromRow(View()));
    } else {
        if (FocusCuesShown())
            cursor_.MarkShown();
        rowsBox_->update(RepaintArea(rowsBox_, FocusMark(cursor_.Current())));
    }
    // The row is told after the rows box's own focus, which names the count.
    if (RowSelected(cursor_.Current())) {
        QMetaObject::invokeMethod(
            rowsBox_,
            [this] {
                ReportExceptions([this] {
                    if (rowsBox_->hasFocus() && RowSelected(cursor_.Current()))
                        NotifyItemFocus(rowsBox_, cursor_.Current());
                });
            },
            Qt::QueuedConnection);
    }
}

// A new list's cursor waits on row 0; when the view shows other rows by
// then, it comes to light on the first of them. A row is in view while the
// middle of its band is.
TRowView TSoftListPage::View() const
{
    const int top = verticalScrollBar()->value();
    const int fromMiddle = top - RowsTop - RowHeight / 2;
    const int toMiddle = top + viewport()->height() - RowsTop - RowHeight / 2;
    return TRowView{std::min(RowCount() - 1, (RowsScroll() + RowHeight - 1) / RowHeight),
                    fromMiddle <= 0 ? 0 : (fromMiddle + RowHeight - 1) / RowHeight,
                    toMiddle <= 0 ? -1 : (toMiddle - 1) / RowHeight};
}

void TSoftListPage::ScrollRowIntoView(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // The first row brings the page's top, the last the empty band below it.
    QScrollBar *bar = verticalScrollBar();
    const int top = row == 0 ? 0 : RowsTop + RowHeight * row;
    const int bottom = row == RowCount() - 1 ? bar->maximum() + viewport()->height() : top + RowHeight;
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void TSoftListPage::DoMouseLeave()
{
    TScrollPage::DoMouseLeave();
    SetScreenCursor(Qt::ArrowCursor);
}

void TSoftListPage::WheelScroll(Qt::KeyboardModifiers modifiers, int wheelDelta)
{
    TScrollPage::WheelScroll(modifiers, wheelDelta);
    PointerMoved(rowsBox_->mapFromGlobal(QCursor::pos()));
}

bool TSoftListPage::viewportEvent(QEvent *event)
{
    const bool result = TScrollPage::viewportEvent(event);
    // A scroll bar that appears or goes also changes the client size.
    if (event->type() == QEvent::Resize)
        LayOutRows();
    return result;
}

void TSoftListPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    LayOutRows();
}

void TSoftListPage::scrollContentsBy(int, int)
{
    PlaceContent();
}

// The rows box spans the view (less when the rows are shorter); the bars
// cover the page as if the rows box held every row.
void TSoftListPage::LayOutRows()
{
    if (!rowsBox_)
        return;
    const QSize view = viewport()->size();
    rowsBox_->setGeometry(0, RowsTop, view.width() - 16,
                          static_cast<int>(std::min<qint64>(RowsHeight(), view.height())));

    QScrollBar *vertical = verticalScrollBar();
    vertical->setPageStep(view.height());
    vertical->setRange(0, static_cast<int>(std::clamp<qint64>(RowsTop + RowsHeight() - view.height(), 0, INT_MAX)));
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setPageStep(view.width());
    horizontal->setRange(0, std::max(0, Content()->width() - view.width()));
    PlaceContent();
}

// Above the rows the content scrolls as it is; further down the rows box
// stays at the top of the view and its rows move instead.
void TSoftListPage::PlaceContent()
{
    Content()->move(-horizontalScrollBar()->value(), -std::min(verticalScrollBar()->value(), RowsTop));
    const int scroll = RowsScroll();
    if (scroll != paintedRowsScroll_) {
        paintedRowsScroll_ = scroll;
        rowsBox_->update();
    }
}
