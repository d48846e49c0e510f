// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/SoftListPageUnit.h"

#include "pages/PageAccessibility.h"
#include "platform/ErrorReport.h"
#include "platform/TextCodec.h"
#include "tests/support/PageTestSupport.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// Records the region of every paint event of the watched widget.
class TPaintSpy : public QObject {
public:
    explicit TPaintSpy(QWidget *watched) { watched->installEventFilter(this); }
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

std::optional<Qt::CursorShape> OverrideCursor()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// The pixels a title's drawing touches: text, shadow, underline.
QRegion TitleArea(const QRect &rect)
{
    return QRect(rect.topLeft(), QSize(rect.width() + 1, rect.height() + 1));
}

TRecordFields Title(const std::string &utf8Title, int platform, int genre, double date, int price,
                    const std::string &media = "")
{
    TRecordFields title;
    title.Title = Sjis(utf8Title);
    title.Platform = platform;
    title.Genre = genre;
    title.ReleaseDate = date;
    title.Price = price;
    title.PriceTax = 1;
    title.PrevPrice = 6800;  // never shown in the list
    title.PrevPriceTax = 1;
    title.MediaFiles = media;
    return title;
}

class SoftListPageTest : public ::testing::Test {
protected:
    // As at start: readers' interfaces before any page.
    static void SetUpTestSuite() { InstallAccessibility(); }

    static bool LoadTitles()
    {
        LoadCatalog({
            Title("ﾃﾆｽ ｽﾀｰ", 3, 5, DayCount(1998, 1, 1), 4800, "01.AVI\rPIC.BMP"),  // CM and Graph
            Title("Quiet Garden", 0, 0, 0, 0),                                      // undecided; no logo, no badge
            Title("", 1, 1, DayCount(1990, 6, 15), 500),
            Title("森のデモ", 7, 13, DayCount(1995, 12, 24), 12800, "op.avi"),
        });
        return true;
    }

    void Show(const TSoftList &titles)
    {
        page->SetList(titles);
        host.repaint();
        QCoreApplication::processEvents();
    }

    void MoveTo(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, point, RowsBox()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(RowsBox(), &move);
    }

    // Thirty one-line titles in catalog order, named prefix + number.
    void LoadThirtyTitles(const std::string &prefix)
    {
        std::vector<TRecordFields> titles;
        for (int i = 0; i < 30; ++i)
            titles.push_back(Title(prefix + std::to_string(i), 1 + i % 7, 1 + i % 13, DayCount(1990, 1, 1), 1000));
        LoadCatalog(titles);
        list.Reset();
    }

    // The titles the page opens from now on, in the order it opens them.
    const std::vector<int32_t> &RecordOpenedTitles()
    {
        page->OnSelectTitle = [this](QObject *, int32_t titleIndex) { openedTitles.push_back(titleIndex); };
        return openedTitles;
    }

    QWidget *RowsBox() const { return page->RowsBox(); }
    QRect TitleRect(int i) const { return page->TitleRectInRowsBox(i); }
    QImage GrabRows() const { return Grab(page->Content(), RowsBox()->geometry()); }

    bool loaded = LoadTitles();
    // Made before the page and gone after it: the page reads the list it
    // shows until it goes (a focus leaving it, as the host goes).
    TSoftList list{Softs};
    TPageHost host{QSize(700, 250)};
    TSoftListPage *page = Shown(new TSoftListPage(&host, Softs));
    std::vector<int32_t> openedTitles;
};

TEST_F(SoftListPageTest, RowsBoxHoldsEveryRowAndOneEmptyBand)
{
    list.Filter([](const TListedSoft &title) { return title.Platform != 7; });
    Show(list);
    EXPECT_EQ(RowsBox()->geometry(), QRect(0, 100, page->viewport()->width() - 16, 50 * 3 + 50));
    // The page scrolls down to the rows box's bottom.
    EXPECT_EQ(page->Content()->height(), 300);

    host.resize(650, 250);
    EXPECT_EQ(RowsBox()->width(), page->viewport()->width() - 16);

    list.SetCount(0);
    Show(list);
    EXPECT_EQ(RowsBox()->height(), 50);
}

TEST_F(SoftListPageTest, TitlesAreMeasuredIntoTheirRows)
{
    list.Sort(ComparePlatform);  // platforms 0, 1, 3, 7: catalog 1, 2, 0, 3
    Show(list);
    ASSERT_EQ(page->RowCount(), 4);

    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&scratch);
    canvas.setFont(SizedFont(12));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(page->TitleIndexOfRow(i), list.IndexAt(i));
        QRect expected(100, 50 * i + 3, 500, 200);
        MeasureText(canvas, Cp932ToQString(Softs.Items(list.IndexAt(i)).Title), expected);
        EXPECT_EQ(TitleRect(i), expected);
    }
    // The empty title of catalog index 2, now at position 1.
    EXPECT_EQ(page->TitleIndexOfRow(1), 2);
    EXPECT_TRUE(TitleRect(1).isEmpty());
    EXPECT_EQ(TitleRect(1).topLeft(), QPoint(100, 53));
}

TEST_F(SoftListPageTest, RowShowsItsLogoMarksAndSecondLineFromTheRight)
{
    Show(list);
    const QImage rows = GrabRows();
    const int w = RowsBox()->width();

    EXPECT_TRUE(ShowsImage(rows, 55, 4, DM->ImagePlathome.Image(2)));
    // CM rightmost at W − 60, then Graph at W − 114 (no Demo mark).
    EXPECT_TRUE(ShowsImage(rows, w - 60, 3, DM->ImageCM.Image(1)));
    EXPECT_TRUE(ShowsImage(rows, w - 114, 3, DM->ImageCM.Image(2)));
    EXPECT_TRUE(InkBounds(rows, QRect(w - 168, 3, 54, 15), NotWhite).isEmpty());

    // Second line, centred on y 34: date, D mark, price, yen mark, genre badge.
    const QFontMetrics metrics(SizedFont(10));
    const int textTop = 34 - metrics.height() / 2;
    int x = w - 6 - metrics.horizontalAdvance(QStringLiteral("1998/01/01"));
    EXPECT_FALSE(InkBounds(rows, QRect(x, textTop, w - 6 - x, metrics.height()), NotWhite).isEmpty());
    x -= 18;
    EXPECT_TRUE(ShowsImage(rows, x, 27, DM->ImageChar.Image(1)));
    x -= metrics.horizontalAdvance(QStringLiteral("4,800")) + 8;  // current price alone
    x -= 18;
    EXPECT_TRUE(ShowsImage(rows, x, 27, DM->ImageChar.Image(0)));
    x -= 35;
    EXPECT_TRUE(ShowsImage(rows, x, 27, DM->ImageGenre.Image(4)));

    // The separator runs from x 88 to the right edge.
    EXPECT_EQ(rows.pixelColor(87, 48), QColor(Qt::white));
    EXPECT_EQ(rows.pixelColor(88, 48), QColor(128, 128, 128));
    EXPECT_EQ(rows.pixelColor(w - 1, 48), QColor(128, 128, 128));

    // Row 3: a demo, genre 13 and platform 7.
    EXPECT_TRUE(ShowsImage(rows, w - 60, 153, DM->ImageCM.Image(0)));
    EXPECT_TRUE(ShowsImage(rows, 55, 154, DM->ImagePlathome.Image(6)));
}

TEST_F(SoftListPageTest, UndecidedValuesReadMiteiAndMissingImagesLeaveGaps)
{
    Show(list);
    const QImage rows = GrabRows();
    const int w = RowsBox()->width();
    const int y0 = 50;
    const int mitei = TextWidth(10, QStringLiteral("未定"));

    int x = w - 6 - mitei - 18;
    EXPECT_TRUE(ShowsImage(rows, x, y0 + 27, DM->ImageChar.Image(1)));
    x -= mitei + 8 + 18;
    EXPECT_TRUE(ShowsImage(rows, x, y0 + 27, DM->ImageChar.Image(0)));
    // Platform 0 and genre 0 have no picture: the page background shows
    // where they would stand (the logo's place lies on the yellow strip).
    const auto drawn = [](QColor c) { return c != QColor(Qt::white) && c != QColor(255, 214, 33); };
    EXPECT_TRUE(InkBounds(rows, QRect(55, y0 + 4, 39, 14), drawn).isEmpty());
    EXPECT_TRUE(InkBounds(rows, QRect(x - 35, y0 + 27, 31, 15), drawn).isEmpty());
    // The title and the separator are drawn as usual.
    EXPECT_FALSE(InkBounds(rows, TitleRect(1), NotWhite).isEmpty());
    EXPECT_EQ(rows.pixelColor(88, y0 + 48), QColor(128, 128, 128));
}

TEST_F(SoftListPageTest, CountBandIsCentredRightOfTheStrip)
{
    list.SetCount(3);
    Show(list);
    // The 700-pixel page's back is 682 wide (inside its frame and the
    // 16-pixel scroll bar). "検索結果 3 件" is 99 pixels wide in IPAPGothic at
    // 16 pixels: it starts at (682 - 80 - 99) / 2 + 80 = 331.
    const QImage back = Grab(page->BackBox());
    ASSERT_EQ(back.width(), 682);
    EXPECT_EQ(TextWidth(12, QStringLiteral("検索結果 3 件")), 99);
    EXPECT_EQ(back.pixelColor(150, 65), QColor(64, 64, 64));
    EXPECT_EQ(back.pixelColor(611, 84), QColor(64, 64, 64));
    EXPECT_EQ(back.pixelColor(612, 75), QColor(Qt::white));
    EXPECT_EQ(back.pixelColor(149, 75), QColor(Qt::white));

    const QRect ink = InkBounds(back, QRect(150, 65, 462, 20), [](QColor c) { return c == Qt::white; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 331);
    EXPECT_LE(ink.left(), 334);
    EXPECT_LE(ink.right(), 430);
}

TEST_F(SoftListPageTest, HoverRedrawsExactlyTheTwoTitlesConcerned)
{
    Show(list);
    TPaintSpy spy(RowsBox());

    MoveTo(TitleRect(0).center());
    EXPECT_EQ(page->HotRow(), 0);
    EXPECT_EQ(OverrideCursor(), Qt::PointingHandCursor);
    ASSERT_EQ(spy.Regions.size(), 1u);
    EXPECT_EQ(spy.Regions[0], TitleArea(TitleRect(0)));

    spy.Regions.clear();
    MoveTo(TitleRect(1).center());
    EXPECT_EQ(page->HotRow(), 1);
    ASSERT_EQ(spy.Regions.size(), 1u);
    EXPECT_EQ(spy.Regions[0], TitleArea(TitleRect(0)) + TitleArea(TitleRect(1)));

    // A move within the hot title redraws nothing.
    spy.Regions.clear();
    MoveTo(TitleRect(1).center() + QPoint(1, 0));
    EXPECT_TRUE(spy.Regions.empty());

    // The hot title is red, underlined in red on the row below its text.
    const QImage rows = GrabRows();
    const QRect &title = TitleRect(1);
    EXPECT_FALSE(InkBounds(rows, title, [](QColor c) { return c == Qt::red; }).isEmpty());
    for (int x = title.left(); x < title.left() + title.width(); ++x)
        ASSERT_EQ(rows.pixelColor(x, title.top() + title.height()), QColor(Qt::red)) << x;
    EXPECT_TRUE(InkBounds(rows, TitleRect(0), [](QColor c) { return c == Qt::red; }).isEmpty());
}

TEST_F(SoftListPageTest, ClickSelectsTheHotTitleOnly)
{
    Show(list);
    std::vector<std::pair<QObject *, int32_t>> selected;
    page->OnSelectTitle = [&](QObject *sender, int32_t titleIndex) { selected.emplace_back(sender, titleIndex); };

    // Right of the title, in the gap before the marks: nothing is hot.
    const QPoint gap(TitleRect(3).left() + TitleRect(3).width() + 20, TitleRect(3).center().y());
    MoveTo(TitleRect(3).center());
    MoveTo(gap);
    EXPECT_EQ(page->HotRow(), -1);
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, gap);
    EXPECT_TRUE(selected.empty());

    // The empty title can never be hot.
    MoveTo(TitleRect(2).topLeft());
    EXPECT_EQ(page->HotRow(), -1);

    MoveTo(TitleRect(3).center());
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, TitleRect(3).center());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].first, page);
    EXPECT_EQ(selected[0].second, 3);
}

TEST_F(SoftListPageTest, ResearchLabelRaisesOnResearch)
{
    EXPECT_EQ(page->ResearchLabel->pos(), QPoint(150, 50));
    EXPECT_EQ(page->ResearchLabel->Caption(), QStringLiteral("再検索"));
    int raised = 0;
    page->OnResearch = [&](QObject *sender) {
        EXPECT_EQ(sender, page);
        ++raised;
    };
    QTest::mouseClick(page->ResearchLabel, Qt::LeftButton);
    EXPECT_EQ(raised, 1);
}

TEST_F(SoftListPageTest, LeavingRestoresTheCursorAndKeepsTheHighlight)
{
    Show(list);
    MoveTo(TitleRect(0).center());
    ASSERT_EQ(OverrideCursor(), Qt::PointingHandCursor);
    page->DoMouseLeave();
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    EXPECT_EQ(page->HotRow(), 0);

    // Coming straight back onto the hot title shows the hand again.
    MoveTo(TitleRect(0).center() + QPoint(1, 0));
    EXPECT_EQ(page->HotRow(), 0);
    EXPECT_EQ(OverrideCursor(), Qt::PointingHandCursor);
}

// A new list decides the hot row anew: the title under the pointer, so a
// click never opens whatever title took the place of the one that was hot.
TEST_F(SoftListPageTest, NewListMakesTheTitleUnderThePointerHot)
{
    Show(list);  // catalog order 0, 1, 2, 3
    MoveTo(TitleRect(0).center());
    ASSERT_EQ(page->HotRow(), 0);

    // The pointer is not over the rows box (the moves above were only
    // events): nothing is hot, nothing stays red.
    QCursor::setPos(host.mapToGlobal(QPoint(host.width() - 2, host.height() - 2)) + QPoint(500, 500));
    list.Sort(ComparePlatform);  // catalog 1, 2, 0, 3
    Show(list);
    EXPECT_EQ(page->HotRow(), -1);
    EXPECT_TRUE(InkBounds(GrabRows(), TitleRect(0), [](QColor c) { return c == Qt::red; }).isEmpty());

    // The pointer rests on the title of row 2: after a new order it is that
    // row's title that is hot.
    const QPoint pointer = TitleRect(2).center();
    QCursor::setPos(RowsBox()->mapToGlobal(pointer));
    list.Reset();
    list.Sort(CompareReleaseDate);  // catalog 1, 2, 3, 0
    page->SetList(list);
    EXPECT_EQ(page->HotRow(), 2);
    EXPECT_EQ(page->RowAt(pointer), 2);

    // A click opens the title under the pointer, whatever was hot before.
    const std::vector<int32_t> &selected = RecordOpenedTitles();
    QCursor::setPos(host.mapToGlobal(QPoint(0, 0)) - QPoint(500, 500));
    MoveTo(TitleRect(2).center());
    list.Reset();  // catalog 0, 1, 2, 3
    page->SetList(list);
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, TitleRect(0).center());
    EXPECT_EQ(selected, std::vector<int32_t>{0});
}

// Each title is measured once in the page's life, when a row first needs it:
// SetList measures nothing, and later lists reuse what was measured.
TEST_F(SoftListPageTest, TitlesAreMeasuredOnceAcrossLists)
{
    page->SetList(list);
    EXPECT_EQ(page->TitleMeasurements(), 0);
    host.repaint();
    EXPECT_EQ(page->TitleMeasurements(), 3);  // the rows in view

    const QRect first = TitleRect(0);
    for (const TSoftOrdering order : {ComparePlatform, CompareGenre}) {
        list.Reset();
        list.Sort(order);
        Show(list);
        for (int row = 0; row < 4; ++row)
            MoveTo(TitleRect(row).center());
    }
    list.Reset();
    Show(list);
    EXPECT_EQ(page->TitleMeasurements(), 4);
    EXPECT_EQ(TitleRect(0), first);
}

// A title of several lines reaches into the rows below it; the hot row is
// the lowest row whose title holds the point, wherever it lies.
TEST_F(SoftListPageTest, TallTitlesAreHitAsTheLowestRowHoldingThePoint)
{
    std::vector<TRecordFields> titles;
    titles.push_back(Title("AAAA\r\nBBBB\r\nCCCC\r\nDDDD\r\nEEEE\r\nFFFF\r\nGGGG", 1, 1, 0, 0));  // 7 lines
    titles.push_back(Title("a title wider than the first", 1, 1, 0, 0));
    titles.push_back(Title("", 1, 1, 0, 0));
    titles.push_back(Title("a much longer title than the others", 1, 1, 0, 0));
    std::string many;
    for (int line = 0; line < 60; ++line)
        many += "x\r";
    titles.push_back(Title(many, 1, 1, 0, 0));  // 60 lines: reaches about twenty rows down
    for (int i = 0; i < 25; ++i)
        titles.push_back(Title("wide title number " + std::to_string(i), 1, 1, 0, 0));
    LoadCatalog(titles);
    list.Reset();
    Show(list);
    ASSERT_GT(TitleRect(0).height(), 100);
    ASSERT_GT(TitleRect(4).bottom(), 50 * 20);

    const struct {
        QPoint point;
        int row;
    } cases[] = {
        {QPoint(102, 53), 0},                        // row 1's title, inside row 0's taller one
        {QPoint(TitleRect(0).right() + 5, 55), 1},   // right of row 0's text: row 1
        {QPoint(102, 103), 0},                       // row 2's empty title, inside row 0's
        {QPoint(TitleRect(3).right() - 2, 155), 3},  // row 3 beyond row 0's width
        {QPoint(101, 50 * 10 + 5), 4},               // ten rows below the 60-line title
        {QPoint(TitleRect(4).right() + 2, 50 * 10 + 5), 10},
        {QPoint(99, 53), -1},  // left of every title
    };
    for (const auto &c : cases)
        EXPECT_EQ(page->RowAt(c.point), c.row) << c.point.x() << ", " << c.point.y();
    // The same answer as looking at every row.
    for (int y = 0; y < 50 * 30; y += 7)
        for (int x : {100, 104, 130, 190}) {
            int lowest = -1;
            for (int row = 0; row < page->RowCount() && lowest < 0; ++row)
                if (TitleRect(row).contains(QPoint(x, y)))
                    lowest = row;
            ASSERT_EQ(page->RowAt(QPoint(x, y)), lowest) << x << ", " << y;
        }
}

TEST_F(SoftListPageTest, WheelMovesTheHighlightToTheTitleNowUnderThePointer)
{
    LoadThirtyTitles("ABCDEFGHIJ ");
    Show(list);
    ASSERT_EQ(page->verticalScrollBar()->value(), 0);

    // In the gap below title 5; one notch toward the user scrolls 16 pixels,
    // which brings title 6 (y 303..) under the pointer.
    const QPoint pointer(110, 290);
    QCursor::setPos(RowsBox()->mapToGlobal(pointer));
    MoveTo(pointer);
    ASSERT_EQ(page->HotRow(), -1);

    page->WheelScroll(Qt::NoModifier, -120);
    EXPECT_EQ(page->verticalScrollBar()->value(), 16);
    EXPECT_EQ(page->HotRow(), 6);
    EXPECT_EQ(OverrideCursor(), Qt::PointingHandCursor);

    page->WheelScroll(Qt::NoModifier, 120);  // back to the top, off the title
    EXPECT_EQ(page->HotRow(), -1);
    EXPECT_EQ(OverrideCursor(), std::nullopt);
}

// A million rows make 50,000,050 pixels, beyond the tallest widget: the
// page still scrolls, paints and hit-tests down to the last row.
TEST_F(SoftListPageTest, LastOfAMillionRowsCanBeScrolledToPaintedAndClicked)
{
    constexpr int Count = 1000000;
    std::vector<int32_t> rows(Count);
    for (int i = 0; i < Count; ++i)
        rows[static_cast<size_t>(i)] = i % 4;
    rows.back() = 3;  // 森のデモ: platform 7, a demo
    const TSoftList million(Softs, std::move(rows));
    page->SetList(million);
    host.repaint();
    QScrollBar *bar = page->verticalScrollBar();
    const int view = page->viewport()->height();
    EXPECT_EQ(bar->maximum(), 100 + 50 * Count + 50 - view);
    EXPECT_EQ(bar->singleStep(), 8);

    bar->setValue(bar->maximum());
    host.repaint();
    const int last = Count - 1;
    const QRect title = TitleRect(last);
    // The last row stands right above the empty band at the bottom of the view.
    EXPECT_EQ(RowsBox()->mapTo(page->viewport(), QPoint(0, title.top() - 3)).y(), view - 100);
    const QImage rows4 = GrabRows();
    const int y0 = title.top() - 3;
    EXPECT_TRUE(ShowsImage(rows4, 55, y0 + 4, DM->ImagePlathome.Image(6)));
    EXPECT_TRUE(ShowsImage(rows4, RowsBox()->width() - 60, y0 + 3, DM->ImageCM.Image(0)));
    EXPECT_FALSE(InkBounds(rows4, title, NotWhite).isEmpty());

    const std::vector<int32_t> &selected = RecordOpenedTitles();
    MoveTo(title.center());
    EXPECT_EQ(page->HotRow(), last);
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, title.center());
    EXPECT_EQ(selected, std::vector<int32_t>{3});

    // The wheel keeps its steps at the bottom: toward the user nothing
    // moves, away from the user 24 pixels.
    page->WheelScroll(Qt::NoModifier, -120);
    EXPECT_EQ(bar->value(), bar->maximum());
    page->WheelScroll(Qt::NoModifier, 120);
    EXPECT_EQ(bar->value(), bar->maximum() - 24);
    EXPECT_EQ(TitleRect(last), title.translated(0, 24));
    page->SetList(list);  // before the million go
}

// The keyboard moves the pointer's hot row: the same red title, scrolled
// into view; Enter opens it.
TEST_F(SoftListPageTest, KeysMoveTheHotRowAndEnterOpensIt)
{
    LoadThirtyTitles("Title ");
    list.Sort(ComparePlatform);
    Show(list);
    const std::vector<int32_t> &selected = RecordOpenedTitles();
    QScrollBar *bar = page->verticalScrollBar();
    const int view = page->viewport()->height();
    const int pageRows = view / 50;

    const auto press = [&](Qt::Key key) { QTest::keyClick(RowsBox(), key); };
    const struct {
        Qt::Key key;
        int hotRow;
    } steps[] = {
        {Qt::Key_Down, 0},  // nothing hot: the first row in view
        {Qt::Key_Down, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Up, 0},  // stays at the top
        {Qt::Key_PageDown, pageRows},
        {Qt::Key_End, 29},
        {Qt::Key_Down, 29},  // stays at the bottom
        {Qt::Key_PageUp, 29 - pageRows},
        {Qt::Key_Home, 0},
    };
    for (const auto &step : steps) {
        press(step.key);
        ASSERT_EQ(page->HotRow(), step.hotRow) << QKeySequence(step.key).toString().toStdString();
        // Its band is in view, and its title is red.
        const int top = 100 + 50 * step.hotRow;
        EXPECT_GE(top, bar->value());
        EXPECT_LE(top + 50, bar->value() + view);
        const QImage rows = GrabRows();
        EXPECT_FALSE(InkBounds(rows, TitleRect(step.hotRow), [](QColor c) { return c == Qt::red; }).isEmpty());
    }
    EXPECT_EQ(bar->value(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());

    press(Qt::Key_Return);
    EXPECT_EQ(selected, std::vector<int32_t>{list.IndexAt(29)});

    // The pointer takes the same hot row over, and the keys go on from there.
    MoveTo(TitleRect(27).center());
    EXPECT_EQ(page->HotRow(), 27);
    press(Qt::Key_Up);
    EXPECT_EQ(page->HotRow(), 26);
    EXPECT_TRUE(InkBounds(GrabRows(), TitleRect(27), [](QColor c) { return c == Qt::red; }).isEmpty());
    press(Qt::Key_Enter);
    EXPECT_EQ(selected.back(), list.IndexAt(26));
}

// Tab reaches the rows box: the row cursor shows at once, with a dotted
// focus mark around its row that goes with the focus.
TEST_F(SoftListPageTest, TabFocusesTheRowsWithAVisibleMark)
{
    Show(list);
    const QImage unfocused = GrabRows();
    auto *before = new QPushButton(QStringLiteral("before"), &host);
    before->setGeometry(0, 0, 10, 10);
    before->show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(RowsBox()->hasFocus());
    EXPECT_EQ(page->HotRow(), 0);

    // Dots on the four edges of the band from (96, 1) to (W - 3, 46).
    const int right = RowsBox()->width() - 3;
    const auto markEdges = [right](const QImage &rows) {
        const auto black = [](QColor c) { return c == Qt::black; };
        int edges = 0;
        for (const QRect &edge :
             {QRect(96, 1, right - 95, 1), QRect(96, 46, right - 95, 1), QRect(96, 1, 1, 46), QRect(right, 1, 1, 46)})
            edges += !InkBounds(rows, edge, black).isEmpty();
        return edges;
    };
    const QImage focused = GrabRows();
    EXPECT_EQ(markEdges(focused), 4);
    EXPECT_EQ(markEdges(unfocused), 0);
    // Nothing else changed but the red of the hot title.
    for (int y = 50; y < unfocused.height(); ++y)
        for (int x = 0; x < unfocused.width(); ++x)
            ASSERT_EQ(focused.pixel(x, y), unfocused.pixel(x, y)) << x << ", " << y;

    before->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(markEdges(GrabRows()), 0);
    EXPECT_EQ(page->HotRow(), 0);
}

// A new list puts the row cursor on row 0, unseen: nothing turns red until a
// key moves it, and Enter opens row 0's title at once. The cursor can be put
// on a title (the last one viewed, the one before a re-sort).
TEST_F(SoftListPageTest, NewListPutsAnUnseenRowCursorOnRowZero)
{
    LoadThirtyTitles("Title ");
    list.Sort(ComparePlatform);
    Show(list);
    const std::vector<int32_t> &opened = RecordOpenedTitles();
    const auto red = [](QColor c) { return c == Qt::red; };
    EXPECT_EQ(page->CurrentRow(), 0);
    EXPECT_EQ(page->HotRow(), -1);
    EXPECT_FALSE(page->RowSelected(0));
    EXPECT_TRUE(InkBounds(GrabRows(), GrabRows().rect(), red).isEmpty());
    QTest::keyClick(RowsBox(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<int32_t>{list.IndexAt(0)});

    const int32_t title = list.IndexAt(2);
    list.Sort(CompareGenre);
    Show(list);
    page->SetCurrentTitle(title);
    ASSERT_EQ(page->TitleIndexOfRow(page->CurrentRow()), title);
    EXPECT_TRUE(InkBounds(GrabRows(), GrabRows().rect(), red).isEmpty());
    QTest::keyClick(RowsBox(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened.back(), title);
    // A title not listed leaves the cursor where it is.
    page->SetCurrentTitle(999);
    EXPECT_EQ(page->TitleIndexOfRow(page->CurrentRow()), title);

    // The first key shows the cursor where it stands; the next moves it.
    const int current = page->CurrentRow();
    QTest::keyClick(RowsBox(), Qt::Key_Down);
    EXPECT_EQ(page->HotRow(), current);
    QTest::keyClick(RowsBox(), Qt::Key_Down);
    EXPECT_EQ(page->HotRow(), current + 1);
    EXPECT_EQ(page->CurrentRow(), current + 1);
}

// The keyboard user arriving at the rows sees the cursor's mark on row 0 at
// once, still not hot, and Down moves on to row 1.
TEST_F(SoftListPageTest, KeyboardUserSeesTheRowCursorOnArrival)
{
    Show(list);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    const QImage resting = GrabRows();
    ShowFocusCues(true);
    RowsBox()->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->RowSelected(0));
    EXPECT_EQ(page->HotRow(), -1);
    const QImage arrived = GrabRows();
    const auto black = [](QColor c) { return c == Qt::black; };
    EXPECT_FALSE(InkBounds(arrived, QRect(96, 1, 200, 1), black).isEmpty());
    EXPECT_TRUE(InkBounds(arrived, arrived.rect(), [](QColor c) { return c == Qt::red; }).isEmpty());
    // Below row 0's band nothing changed.
    EXPECT_EQ(arrived.copy(0, 50, arrived.width(), arrived.height() - 50),
              resting.copy(0, 50, resting.width(), resting.height() - 50));

    QTest::keyClick(RowsBox(), Qt::Key_Down);
    EXPECT_EQ(page->CurrentRow(), 1);
    EXPECT_EQ(page->HotRow(), 1);

    // A click takes the mark away; the focus stays.
    QTest::mouseClick(page->BackBox(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCoreApplication::processEvents();
    EXPECT_TRUE(InkBounds(GrabRows(), QRect(96, 51, 200, 1), black).isEmpty());
}

// To readers the rows are a list named by its count, a table of one column
// whose selected row is the row cursor, focused with the rows; selecting a
// row moves the cursor there.
TEST_F(SoftListPageTest, ReadersFindTheRowCursorAsTheSelectedFocusedRow)
{
    list.Filter([](const TListedSoft &title) { return title.Platform != 0; });
    Show(list);
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(RowsBox());
    QAccessibleTableInterface *table = rows->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rows->text(QAccessible::Name), QStringLiteral("検索結果 3 件"));
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_TRUE(table->selectedRows().isEmpty());  // the cursor is not seen yet

    ShowFocusCues(true);
    RowsBox()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    EXPECT_TRUE(rows->child(0)->state().selected);
    EXPECT_TRUE(rows->child(0)->state().focused);
    EXPECT_EQ(rows->child(0)->tableCellInterface()->rowIndex(), 0);

    QTest::keyClick(RowsBox(), Qt::Key_Down);
    EXPECT_EQ(table->selectedRows(), QList<int>{1});
    EXPECT_FALSE(rows->child(0)->state().selected);
    EXPECT_FALSE(rows->child(0)->state().focused);
    EXPECT_TRUE(rows->child(1)->state().focused);
    EXPECT_EQ(table->cellAt(1, 0), rows->child(1));

    // A reader choosing a row moves the cursor there, as the keys do.
    EXPECT_TRUE(table->selectRow(2));
    EXPECT_EQ(page->CurrentRow(), 2);
    EXPECT_EQ(page->HotRow(), 2);
    EXPECT_FALSE(table->selectRow(3));

    // A new list reads anew: its count, and a fresh child for a row that now
    // stands for another title.
    const QAccessible::Id before = QAccessible::uniqueId(rows->child(0));
    list.Filter([](const TListedSoft &title) { return title.Platform == 7; });
    page->SetList(list);
    EXPECT_EQ(rows->text(QAccessible::Name), QStringLiteral("検索結果 1 件"));
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), QStringLiteral("森のデモ"));
    EXPECT_NE(QAccessible::uniqueId(rows->child(0)), before);
}

// A re-sort of every title shows the rows in view before its whole order
// is in place: they paint as the finished order's rows do, hot title and all.
TEST_F(SoftListPageTest, RowsOfASortUnderWayPaintAsTheFinishedOrder)
{
    LoadThirtyTitles("順番");
    Show(list);
    QCursor::setPos(RowsBox()->mapToGlobal(TitleRect(1).center()));
    list.Sort(CompareGenre);
    Show(list);
    const QImage ahead = GrabRows();
    EXPECT_EQ(page->HotRow(), 1);
    const TSoftList finished = list;  // waits for the whole order
    Show(finished);
    EXPECT_EQ(page->HotRow(), 1);
    EXPECT_EQ(GrabRows(), ahead);
    EXPECT_EQ(page->TitleIndexOfRow(1), 13);  // genre 1: titles 0, 13, 26
    QCursor::setPos(host.mapToGlobal(QPoint(0, 0)) - QPoint(500, 500));
}

// The rows box's handlers report what they throw instead of letting it
// unwind into Qt.
TEST_F(SoftListPageTest, ThrowingHandlersAreReported)
{
    QStringList reports;
    SetErrorReportSink([&](const QString &message) { reports << message; });
    Show(list);
    page->OnSelectTitle = [](QObject *, int32_t titleIndex) {
        throw std::runtime_error("cannot open title " + std::to_string(titleIndex));
    };
    const TSoftList outside(Softs, {0, 99});
    const struct {
        const char *what;
        std::function<void()> act;
        QString report;
    } cases[] = {
        {"click", [&] { QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, TitleRect(3).center()); },
         QStringLiteral("cannot open title 3")},
        {"Enter", [&] { QTest::keyClick(RowsBox(), Qt::Key_Return); }, QStringLiteral("cannot open title 3")},
        {"paint of a title outside the catalog",
         [&] {
             page->SetList(outside);
             RowsBox()->repaint();
         },
         QStringLiteral("99")},
    };
    for (const auto &c : cases) {
        reports.clear();
        c.act();
        ASSERT_FALSE(reports.isEmpty()) << c.what;
        EXPECT_TRUE(reports[0].contains(c.report)) << c.what << ": " << reports[0].toStdString();
    }
    page->SetList(list);  // before the list outside the catalog goes
}

}  // namespace
