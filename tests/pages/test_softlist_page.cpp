#include "pages/SoftListPageUnit.h"

#include "PageTestSupport.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ExLabelUnit.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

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
QRegion TitleArea(const TListRow &row)
{
    const QRect &rect = row.TitleRect;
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
    static void SetUpTestSuite() { EnsureDataModule(); }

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

    void Show(const TSoftList &list)
    {
        page->SetList(list);
        host.repaint();
        QCoreApplication::processEvents();
    }

    void MoveTo(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, point, RowsBox()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(RowsBox(), &move);
    }

    QWidget *RowsBox() const { return page->RowsBox(); }
    const TListRow &Row(int i) const { return page->Rows().at(i); }
    QImage GrabRows() const { return Grab(page->Content(), RowsBox()->geometry()); }

    bool loaded = LoadTitles();
    TPageHost host{QSize(700, 250)};
    TSoftListPage *page = Shown(new TSoftListPage(&host, Softs));
    TSoftList list{Softs};
};

TEST_F(SoftListPageTest, RowsBoxHoldsEveryRowAndOneEmptyBand)
{
    list.Filter([](const TSoft &title) { return title.Platform != 7; });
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
    ASSERT_EQ(page->Rows().size(), 4u);

    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&scratch);
    canvas.setFont(SizedFont(12));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i).SoftIndex, list.IndexAt(i));
        QRect expected(100, 50 * i + 3, 500, 200);
        MeasureText(canvas, Cp932ToQString(Softs.Items(list.IndexAt(i)).Title), expected);
        EXPECT_EQ(Row(i).TitleRect, expected);
    }
    // The empty title of catalog index 2, now at position 1.
    EXPECT_EQ(Row(1).SoftIndex, 2);
    EXPECT_TRUE(Row(1).TitleRect.isEmpty());
    EXPECT_EQ(Row(1).TitleRect.topLeft(), QPoint(100, 53));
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
    EXPECT_FALSE(InkBounds(rows, Row(1).TitleRect, NotWhite).isEmpty());
    EXPECT_EQ(rows.pixelColor(88, y0 + 48), QColor(128, 128, 128));
}

TEST_F(SoftListPageTest, CountBandIsCentredRightOfTheStrip)
{
    list.SetCount(3);
    Show(list);
    const QImage back = Grab(page->BackBox());
    const int w = back.width();
    EXPECT_EQ(back.pixelColor(150, 65), QColor(64, 64, 64));
    EXPECT_EQ(back.pixelColor(w - 71, 84), QColor(64, 64, 64));
    EXPECT_EQ(back.pixelColor(w - 70, 75), QColor(Qt::white));
    EXPECT_EQ(back.pixelColor(149, 75), QColor(Qt::white));

    const QString count = QStringLiteral("検索結果 3 件");
    const int width = TextWidth(12, count);
    const int left = (w - 80 - width) / 2 + 80;
    const QRect ink = InkBounds(back, QRect(150, 65, w - 220, 20), [](QColor c) { return c == Qt::white; });
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), left);
    EXPECT_LE(ink.left(), left + 3);
    EXPECT_LE(ink.right(), left + width);
}

TEST_F(SoftListPageTest, HoverRedrawsExactlyTheTwoTitlesConcerned)
{
    Show(list);
    TPaintSpy spy(RowsBox());

    MoveTo(Row(0).TitleRect.center());
    EXPECT_EQ(page->HotRow(), 0);
    EXPECT_EQ(OverrideCursor(), Qt::PointingHandCursor);
    ASSERT_EQ(spy.Regions.size(), 1u);
    EXPECT_EQ(spy.Regions[0], TitleArea(Row(0)));

    spy.Regions.clear();
    MoveTo(Row(1).TitleRect.center());
    EXPECT_EQ(page->HotRow(), 1);
    ASSERT_EQ(spy.Regions.size(), 1u);
    EXPECT_EQ(spy.Regions[0], TitleArea(Row(0)) + TitleArea(Row(1)));

    // A move within the hot title redraws nothing.
    spy.Regions.clear();
    MoveTo(Row(1).TitleRect.center() + QPoint(1, 0));
    EXPECT_TRUE(spy.Regions.empty());

    // The hot title is red, underlined in red on the row below its text.
    const QImage rows = GrabRows();
    const QRect &title = Row(1).TitleRect;
    EXPECT_FALSE(InkBounds(rows, title, [](QColor c) { return c == Qt::red; }).isEmpty());
    for (int x = title.left(); x < title.left() + title.width(); ++x)
        ASSERT_EQ(rows.pixelColor(x, title.top() + title.height()), QColor(Qt::red)) << x;
    EXPECT_TRUE(InkBounds(rows, Row(0).TitleRect, [](QColor c) { return c == Qt::red; }).isEmpty());
}

TEST_F(SoftListPageTest, ClickSelectsTheHotTitleOnly)
{
    Show(list);
    std::vector<std::pair<QObject *, int32_t>> selected;
    page->OnSelectTitle = [&](QObject *sender, int32_t softIndex) { selected.emplace_back(sender, softIndex); };

    // Right of the title, in the gap before the marks: nothing is hot.
    const QPoint gap(Row(3).TitleRect.left() + Row(3).TitleRect.width() + 20, Row(3).TitleRect.center().y());
    MoveTo(Row(3).TitleRect.center());
    MoveTo(gap);
    EXPECT_EQ(page->HotRow(), -1);
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, gap);
    EXPECT_TRUE(selected.empty());

    // The empty title can never be hot.
    MoveTo(Row(2).TitleRect.topLeft());
    EXPECT_EQ(page->HotRow(), -1);

    MoveTo(Row(3).TitleRect.center());
    QTest::mouseClick(RowsBox(), Qt::LeftButton, {}, Row(3).TitleRect.center());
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
    MoveTo(Row(0).TitleRect.center());
    ASSERT_EQ(OverrideCursor(), Qt::PointingHandCursor);
    page->DoMouseLeave();
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    EXPECT_EQ(page->HotRow(), 0);

    // A new list keeps the hot row too.
    list.SetCount(2);
    Show(list);
    EXPECT_EQ(page->HotRow(), 0);
}

TEST_F(SoftListPageTest, WheelMovesTheHighlightToTheTitleNowUnderThePointer)
{
    std::vector<TRecordFields> titles;
    for (int i = 0; i < 30; ++i)
        titles.push_back(Title("ABCDEFGHIJ " + std::to_string(i), 1 + i % 7, 1 + i % 13, DayCount(1990, 1, 1), 1000));
    LoadCatalog(titles);
    list.Reset();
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

}  // namespace
