// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MainFormUnit.h"

#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"
#include "shell/CreditFormUnit.h"
#include "shell/NavigationIcons.h"
#include "shell/ToolbarButton.h"
#include "tests/support/GatedSource.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageTestSupport.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// Drives the main window by its buttons, menus, links, keys, wheel and page handlers, and checks
// which page comes to the front, what the list and detail pages hold, and what is reported. The
// titles live in the program-wide catalog Softs, which must be filled, or its reading started,
// before a window is built over it. Most tests share one six-title catalog and read the window
// through a probe; those needing other titles or pictures load them and build a window of their
// own. Tests that send clicks or keys mostly show the window first, and the keyboard tests also
// need it active.
TRecordFields Title(const std::string &utf8Title, double date, int price, const std::string &media = "")
{
    TRecordFields title;
    // The literals are UTF-8; the record holds the catalog's own encoding, so the text is
    // converted here.
    title.Title = Sjis(utf8Title);
    title.Platform = 1;
    // The genre must have a table entry, since the record carries no genre text. The test of a
    // failed reading breaks a record made here by changing just this number.
    title.Genre = 3;
    // A day count as DayCount gives it; tests in which the date plays no part pass 0.
    title.ReleaseDate = date;
    title.Price = price;
    title.PriceTax = 1;
    title.MediaFiles = media;
    return title;
}

// The fixture's members are built in the order they are declared: the titles first, then an empty
// disc folder, the window over both, and the probe that reads the window. They go in the reverse
// order, so the window is gone before its disc folder is removed.
class MainFormTest : public ::testing::Test {
protected:
    // Returns a value only so that a member can be initialised with it, which puts the loading
    // ahead of the window's construction.
    static bool LoadTitles()
    {
        // A title's place in this list is its catalog index, the number that SoftNo, OnSelectTitle
        // and the expected lists below use. Dates, prices and media are chosen together: each of
        // titles 2 to 5 fails a different criterion of the search test, and equal prices and days
        // show that ties keep catalog order. A change to one title therefore touches several
        // tests.
        LoadCatalog({
            Title("テニス物語", DayCount(1990, 4, 1), 4800, "01.AVI"),  // 0: found
            Title("ﾃﾆｽ ｸﾗﾌﾞ", DayCount(1991, 12, 31), 5800, "op.avi"),  // 1: found
            Title("テニス大会", DayCount(1990, 5, 1), 4800),            // 2: no media
            Title("テニスの王", DayCount(1985, 5, 1), 4800, "x.bmp"),   // 3: too early
            Title("テニス外伝", DayCount(1990, 5, 1), 9800, "02.AVI"),  // 4: too dear
            Title("ゴルフ", DayCount(1990, 5, 1), 4800, "03.AVI"),      // 5: other keyword
        });
        return true;
    }

    // Reads the list page row by row and turns each row into its catalog index, so the result
    // shows both which titles are listed and in what order.
    std::vector<int> ListedTitles() const
    {
        std::vector<int> titles;
        for (int row = 0; row < probe.SoftListPage()->RowCount(); ++row)
            titles.push_back(probe.SoftListPage()->TitleIndexOfRow(row));
        return titles;
    }

    // Page n is in front: the page of that number shows, every other is hidden.
    void ExpectFront(int n) const
    {
        // The order must follow the page numbers: title 0, search 1, list 2, detail 3, package 4.
        const TScrollPage *const byNumber[] = {probe.TitlePage(), probe.SearchPage(), probe.SoftListPage(),
                                               probe.DetailPage(), probe.BMPPage()};
        EXPECT_EQ(probe.PageIndex(), n);
        EXPECT_EQ(form.FrontPage(), byNumber[n]);
        // isHidden rather than isVisible, because a child of a window not yet shown is not
        // visible, and some tests use this without showing the window.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(!byNumber[k]->isHidden(), k == n) << "page " << k;
    }

    // Must stay above the window: the value is not used, but its initialiser fills the catalog the
    // window is built over.
    bool loaded = LoadTitles();
    QTemporaryDir emptyDisc;  // no pictures, no media
    TMainForm form{Softs, OpenDisc(emptyDisc.path().toStdString())};
    const TMainFormProbe probe{form};
};

TEST_F(MainFormTest, StartsOnTheTitlePage)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sorvanto大百科"));
    // The window has not been shown yet, so this is the state its constructor leaves.
    ExpectFront(0);
    EXPECT_FALSE(probe.PrevButton()->isEnabled());
    EXPECT_TRUE(probe.NextButton()->isEnabled());
    EXPECT_FALSE(probe.EditButton()->isEnabled());
    EXPECT_FALSE(probe.ViewButton()->isEnabled());
    EXPECT_TRUE(probe.FileButton()->isEnabled());
    EXPECT_TRUE(probe.HelpButton()->isEnabled());
    EXPECT_TRUE(probe.SearchButton()->isEnabled());

    for (TScrollPage *page : probe.PageArea()->Pages())
        EXPECT_EQ(page->parentWidget(), probe.PageArea());
    // Each page number brings its own page to the front.
    for (TPageNumber n : {SearchPageNumber, ListPageNumber, DetailPageNumber, PackagePageNumber, TitlePageNumber}) {
        form.ShowPage(n);
        ExpectFront(n);
    }
    // Before any search the list page shows the whole catalog in file order.
    EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The loop above opened the detail page without any title having been chosen; it stands at the
    // first title.
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 0);
}

TEST_F(MainFormTest, WindowIsCentredAtItsOuterSizeAndStopsAtTheMinimum)
{
    // The outer size includes the frame, known once the window shows.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The frame's thickness comes from the platform, so it is measured rather than assumed. It can
    // be zero where windows have no frame.
    const QSize frame = form.frameGeometry().size() - form.size();
    EXPECT_EQ(form.frameGeometry().size(), QSize(780, 540));
    const QRect screen = form.screen()->geometry();
    // The screen's own top left is added because a screen need not start at (0, 0) when there are
    // several.
    EXPECT_EQ(form.frameGeometry().topLeft(),
              QPoint((screen.width() - 780) / 2, (screen.height() - 540) / 2) + screen.topLeft());

    // The four cases hold both sides at the minimum, the width alone, the height alone, and
    // neither: 599 by 700 becomes 600 by 700, while 640 by 480 stays.
    const struct {
        QSize asked, outer;
    } sizes[] = {
        {{500, 300}, {600, 400}}, {{599, 700}, {600, 700}}, {{640, 399}, {640, 400}}, {{640, 480}, {640, 480}}};
    for (const auto &size : sizes) {
        // The sizes in the table are outer sizes, but resize takes the size without the frame, so
        // the frame is taken off first.
        form.resize(size.asked - frame);
        EXPECT_EQ(form.frameGeometry().size(), size.outer);
    }
}

TEST_F(MainFormTest, BarsButtonsAndMenusAreAsBuilt)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Taken from the shown window, since the client width is 780 less whatever the frame uses.
    const int width = form.width();
    for (TScrollPage *page : probe.PageArea()->Pages())
        EXPECT_EQ(page->geometry(), probe.PageArea()->rect());

    // The window's components as its form definition places them; the bars
    // span the window, the pages fill what is left below them.
    const struct {
        // Places are relative to each widget's parent. The two bars are 24 and 44 high, which is
        // why the pages start at 68 and get the window's height less 68.
        const char *name;
        QWidget *widget;
        QWidget *parent;
        QRect place;
        QString caption;  // of a button
        QMenu *menu;
    } components[] = {
        {"ToolPanel", probe.ToolPanel(), &form, QRect(0, 0, width, 24), {}, nullptr},
        {"Panel1", probe.Panel1(), &form, QRect(0, 24, width, 44), {}, nullptr},
        {"PageArea", probe.PageArea(), &form, QRect(0, 68, width, form.height() - 68), {}, nullptr},
        {"ToolBevel", probe.ToolBevel(), probe.ToolPanel(), QRect(3, 3, 3, 18), {}, nullptr},
        {"Bevel1", probe.Bevel1(), probe.Panel1(), QRect(3, 3, 3, 38), {}, nullptr},
        {"FileButton", probe.FileButton(), probe.ToolPanel(), QRect(8, 2, 65, 20), QStringLiteral("ファイル(&F)"),
         probe.FileMenu()},
        {"EditButton", probe.EditButton(), probe.ToolPanel(), QRect(73, 2, 50, 20), QStringLiteral("編集(&E)"),
         probe.EditMenu()},
        {"ViewButton", probe.ViewButton(), probe.ToolPanel(), QRect(121, 2, 50, 20), QStringLiteral("表示(&V)"),
         probe.ViewMenu()},
        {"HelpButton", probe.HelpButton(), probe.ToolPanel(), QRect(171, 2, 62, 20), QStringLiteral("ヘルプ(&H)"),
         probe.HelpMenu()},
        {"PrevButton", probe.PrevButton(), probe.Panel1(), QRect(8, 2, 50, 40), QStringLiteral("前へ"), nullptr},
        {"NextButton", probe.NextButton(), probe.Panel1(), QRect(58, 2, 50, 40), QStringLiteral("次へ"), nullptr},
        {"SearchButton", probe.SearchButton(), probe.Panel1(), QRect(108, 2, 50, 40), QStringLiteral("検索"), nullptr},
    };
    for (const auto &entry : components) {
        EXPECT_EQ(entry.widget->parentWidget(), entry.parent) << entry.name;
        EXPECT_EQ(entry.widget->geometry(), entry.place) << entry.name;
        // Null for the bars, bevels and page area, which have no caption or menu; for them the
        // parent and place are all there is to check.
        auto *button = qobject_cast<QToolButton *>(entry.widget);
        if (!button)
            continue;
        EXPECT_EQ(button->text(), entry.caption) << entry.name;
        EXPECT_EQ(button->menu(), entry.menu) << entry.name;
        EXPECT_TRUE(button->autoRaise()) << entry.name;
        // Without a focus policy a click on a bar's button leaves the keyboard focus in the page,
        // for instance in the keyword box that the Edit menu works on.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << entry.name;
        // A button with a menu opens it on the press itself; the three without one are the
        // navigation buttons and carry the icons.
        if (entry.menu)
            EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup) << entry.name;
        else
            EXPECT_EQ(button->iconSize(), QSize(22, 22)) << entry.name;
    }

    // A separator is an action with an empty text, so an empty string in the expected lists stands
    // for one.
    const auto captions = [](QMenu *menu) {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        return texts;
    };
    // Added before 終了: the export of the working list.
    EXPECT_EQ(captions(probe.FileMenu()),
              QStringList({QStringLiteral("開く…"), QStringLiteral("最近使ったディスク"),
                           QStringLiteral("検索結果を書き出す…"), QString(), QStringLiteral("終了")}));
    EXPECT_EQ(captions(probe.EditMenu()),
              QStringList({QStringLiteral("元に戻す(&U)"), QStringLiteral("コピー(&C)"), QStringLiteral("切り取り(&T)"),
                           QStringLiteral("貼り付け(&P)")}));
    // The View items carry their mnemonics as the Edit items do.
    EXPECT_EQ(captions(probe.ViewMenu()),
              QStringList({QStringLiteral("機種順に並べ替え(&P)"), QStringLiteral("発売順に並べ替え(&D)"),
                           QStringLiteral("価格順に並べ替え(&R)"), QStringLiteral("ジャンル順に並べ替え(&G)"),
                           // Added after a separator: the search's switches.
                           QString(), QStringLiteral("ひらがなとカタカナを区別しない(&K)"),
                           QStringLiteral("説明文も検索する(&S)")}));
    EXPECT_EQ(captions(probe.HelpMenu()), QStringList({QStringLiteral("バージョン情報")}));
}

TEST_F(MainFormTest, NavigationPicturesAreGrayAtRestAndColouredUnderThePointer)
{
    // True as soon as one pixel has unequal red, green and blue. Fully transparent pixels are
    // passed over, as their colour values are not seen.
    const auto colourful = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 0 && (c.red() != c.green() || c.green() != c.blue()))
                    return true;
            }
        return false;
    };
    // QIcon::Active is the mode drawn for an item under the pointer, so asking for the two modes
    // tests the pictures without moving a pointer.
    for (const QIcon &icon : {PrevIcon(), NextIcon(), SearchIcon()}) {
        const QImage normal = icon.pixmap(QSize(22, 22), QIcon::Normal).toImage();
        const QImage active = icon.pixmap(QSize(22, 22), QIcon::Active).toImage();
        EXPECT_EQ(normal.size(), QSize(22, 22));
        EXPECT_FALSE(colourful(normal));
        EXPECT_TRUE(colourful(active));
    }
}

// The ways to leave a page, one for each button, link or handler. A value added here needs its own
// case in Cause, or it does nothing and a row that expects to stay passes for no reason.
enum class TCause {
    Prev,
    Next,
    Search,
    StartSearch,
    BackToTitle,
    RunSearch,
    Research,
    SelectTitle,
    BackToList,
    PackageInfo,
    BackToDetail
};

// One row of the state table: on page `from`, `cause` leads to page `to`. Pages are given as plain
// numbers from 0 to 4 and cast to the page type when shown.
struct TTransition {
    int from;
    TCause cause;
    int to;
};

class MainFormTransitionTest : public MainFormTest, public ::testing::WithParamInterface<TTransition> {
protected:
    // Clicks the real widget where that is simple; the last four causes call the page's handler
    // directly, which tests the window's wiring but not the link or row that raises it. A click on
    // a disabled button is sent too and ignored by it, which is what the rows for the two ends
    // rely on.
    void Cause(TCause cause)
    {
        switch (cause) {
        case TCause::Prev: QTest::mouseClick(probe.PrevButton(), Qt::LeftButton); break;
        case TCause::Next: QTest::mouseClick(probe.NextButton(), Qt::LeftButton); break;
        case TCause::Search: QTest::mouseClick(probe.SearchButton(), Qt::LeftButton); break;
        case TCause::StartSearch: QTest::mouseClick(probe.TitlePage()->StartLabel, Qt::LeftButton); break;
        case TCause::BackToTitle: QTest::mouseClick(probe.SearchPage()->BackLabel, Qt::LeftButton); break;
        case TCause::RunSearch: QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton); break;
        case TCause::Research: QTest::mouseClick(probe.SoftListPage()->ResearchLabel, Qt::LeftButton); break;
        // Any listed title would do here, as the table checks only the page; the next test checks
        // the title.
        case TCause::SelectTitle: probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 4); break;
        case TCause::BackToList: Raise(probe.DetailPage()->OnBackToList, probe.DetailPage()); break;
        case TCause::PackageInfo: Raise(probe.DetailPage()->OnPackageInfo, probe.DetailPage()); break;
        case TCause::BackToDetail: Raise(probe.BMPPage()->OnBackToDetail, probe.BMPPage()); break;
        }
    }
};

TEST_P(MainFormTransitionTest, ShowsThePageOfTheStateTable)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowPage(static_cast<TPageNumber>(GetParam().from));
    Cause(GetParam().cause);

    const int n = GetParam().to;
    ExpectFront(n);
    // The buttons depend on the page reached and not on how it was reached: Prev is off on the
    // first page and Next on the last, Edit works only on the search page and View only on the
    // list page.
    EXPECT_EQ(probe.PrevButton()->isEnabled(), n != 0);
    EXPECT_EQ(probe.NextButton()->isEnabled(), n != 4);
    EXPECT_EQ(probe.EditButton()->isEnabled(), n == 1);
    EXPECT_EQ(probe.ViewButton()->isEnabled(), n == 2);
    EXPECT_TRUE(probe.FileButton()->isEnabled());
    EXPECT_TRUE(probe.HelpButton()->isEnabled());
    EXPECT_TRUE(probe.SearchButton()->isEnabled());
}

// Each row runs as a test with a fresh window. The row from 1 to 1 shows that Search on the search
// page stays there. Search from page 3 has no row here; the Ctrl+F case of the keyboard tests
// takes it.
INSTANTIATE_TEST_SUITE_P(
    StateTable, MainFormTransitionTest,
    ::testing::Values(TTransition{1, TCause::Prev, 0}, TTransition{2, TCause::Prev, 1}, TTransition{3, TCause::Prev, 2},
                      TTransition{4, TCause::Prev, 3}, TTransition{0, TCause::Next, 1}, TTransition{1, TCause::Next, 2},
                      TTransition{2, TCause::Next, 3}, TTransition{3, TCause::Next, 4},
                      TTransition{0, TCause::Search, 1}, TTransition{2, TCause::Search, 1},
                      TTransition{4, TCause::Search, 1}, TTransition{1, TCause::Search, 1},
                      TTransition{0, TCause::StartSearch, 1}, TTransition{1, TCause::BackToTitle, 0},
                      TTransition{1, TCause::RunSearch, 2}, TTransition{2, TCause::Research, 1},
                      TTransition{2, TCause::SelectTitle, 3}, TTransition{3, TCause::BackToList, 2},
                      TTransition{3, TCause::PackageInfo, 4}, TTransition{4, TCause::BackToDetail, 3},
                      // The disabled ends do nothing.
                      TTransition{0, TCause::Prev, 0}, TTransition{4, TCause::Next, 4}));

TEST_F(MainFormTest, SelectingATitleShowsItOnTheDetailPage)
{
    form.ShowPage(ListPageNumber);
    probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 4);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 4);
    ExpectFront(3);
}

// A click on a title whose record cannot be read again (the catalog file
// changed on the disc) reports why and leaves the list in front; the other
// titles still open.
TEST_F(MainFormTest, ATitleThatCannotBeReadAgainIsReportedAndTheListStays)
{
    const std::filesystem::path file = std::filesystem::path(emptyDisc.path().toStdString()) / "DBFile";
    WriteCatalogFile(file, {Title("テニス物語", 0, 4800), Title("ゴルフ", 0, 4800)});
    // Replaces the fixture's six titles in the shared catalog. The fixture's own window still
    // exists but is not used from here on; the new one below is built after the load.
    Softs.LoadFromFile(file.string());
    TMainForm discForm(Softs, OpenDisc(emptyDisc.path().toStdString()));
    const TMainFormProbe discProbe(discForm);
    discForm.show();
    discForm.ShowPage(ListPageNumber);
    // Done after the load, so the list still shows the old title of record 1 while the file holds
    // another. Before the load it would simply be read as the new title, and no error would come.
    RewriteRecord(file, 1, Title("野球", 0, 4800));
    QStringList reported;
    // The sink writes to a local list, so it has to be taken back before the test ends; that
    // happens after the second click.
    SetErrorReportSink([&](const QString &message) { reported << message; });

    QWidget *rows = discProbe.SoftListPage()->RowsBox();
    // A real click at the middle of the row, so that the error passes through the same event
    // handling as a user's click.
    QTest::mouseClick(rows, Qt::LeftButton, {}, discProbe.SoftListPage()->TitleRectInRowsBox(1).center());
    ASSERT_EQ(reported.size(), 1);
    // Only the beginning is compared; the reported text may go on after this message.
    EXPECT_TRUE(reported[0].startsWith(MessageText(TMessage::TitleChanged, {QString::fromStdString(file.string())})))
        << reported[0].toStdString();
    EXPECT_EQ(discProbe.PageIndex(), ListPageNumber);

    QTest::mouseClick(rows, Qt::LeftButton, {}, discProbe.SoftListPage()->TitleRectInRowsBox(0).center());
    SetErrorReportSink({});
    EXPECT_EQ(discProbe.PageIndex(), DetailPageNumber);
    EXPECT_EQ(discProbe.DetailPage()->SoftNo(), 0);
    // Still one: opening the unchanged title reported nothing.
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(MainFormTest, SearchFromThePageControlsListsTheMatchingTitles)
{
    TSearchPanel *panel = probe.SearchPage()->Panel();
    form.ShowPage(SearchPageNumber);
    // Half-width letters, though titles 0, 2, 3 and 4 are written full-width: the search must
    // treat both widths alike.
    panel->KeywordEdit->setText(QStringLiteral("ﾃﾆｽ"));
    panel->YearFromBox->setCurrentIndex(8);   // 1990年
    // Title 1 is dated 31 December 1991, so it is found only if the upper year counts up to its
    // last day.
    panel->YearToBox->setCurrentIndex(9);     // 1991年
    panel->PriceFromBox->setCurrentIndex(4);  // 4,000円
    panel->PriceToBox->setCurrentIndex(6);    // 6,000円
    // Leaves out title 2, which meets the keyword, year and price but has no media. Of the others,
    // 3 fails by its year 1985, 4 by its price 9800 and 5 by its keyword, so 0 and 1 remain.
    panel->VideoCheck->setChecked(true);

    // Enter in the keyword box runs the search, with no click on the button.
    QTest::keyClick(panel->KeywordEdit, Qt::Key_Return);

    ExpectFront(2);
    EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 1}));
    EXPECT_EQ(form.Session().WorkList().Count(), 2);
    // One byte for each half-width letter: the criteria keep the keyword as typed and not in its
    // full-width form.
    EXPECT_EQ(form.Session().Criteria().Keyword, "\xC3\xC6\xBD");
    EXPECT_EQ(form.Session().Criteria().YearFrom, 1990);
    EXPECT_EQ(form.Session().Criteria().YearTo, 1991);
    EXPECT_EQ(form.Session().Criteria().PriceFrom, 4000);
    EXPECT_EQ(form.Session().Criteria().PriceTo, 6000);
    EXPECT_TRUE(form.Session().Criteria().VideoOnly);

    // The count band reads "検索結果 2 件", centred right of the strip.
    form.show();
    // The band is grabbed from the shown window because the width its text is centred in comes
    // from the final layout.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The page's back is 772 wide (the window's client area inside the
    // page's frame); the text, 99 pixels wide in IPAPGothic at 16 pixels,
    // starts at (772 - 80 - 99) / 2 + 80 = 376.
    const QImage back = Grab(probe.SoftListPage()->BackBox());
    // Stops here when the width differs, since the text's start at 376 is worked out from 772.
    ASSERT_EQ(back.width(), 772);
    // Both corners belong to the rectangle, so it is 552 wide and 20 high and lies wholly on the
    // strip's plain background.
    const QRect band(QPoint(150, 65), QPoint(701, 84));
    // Images of different formats compare as unequal even with the same pixels, so this one uses
    // the format of the grab.
    QImage expected(band.size(), QImage::Format_RGB32);
    expected.fill(QColor(64, 64, 64));
    {
        QPainter canvas(&expected);
        canvas.setFont(SizedFont(12));
        // Moved from page to band coordinates: 376 - 150 = 226 across and 67 - 65 = 2 down.
        TextOutShadow(canvas, 376 - band.left(), 67 - band.top(), QStringLiteral("検索結果 2 件"), Qt::white);
    }
    EXPECT_EQ(back.copy(band), expected);

    // Next from the list shows a detail page; Prev leads back to the criteria.
    form.ShowPage(SearchPageNumber);
    // The search page keeps what was entered, so a search can be refined after looking at its
    // result.
    EXPECT_EQ(panel->KeywordEdit->text(), QStringLiteral("ﾃﾆｽ"));
    EXPECT_EQ(panel->YearToBox->currentIndex(), 9);
}

TEST_F(MainFormTest, ViewMenuShowsTheNewOrderAtOnce)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowPage(ListPageNumber);
    // Works off the paints still waiting from showing the page, so that a change on the screen
    // afterwards comes from the sort alone.
    QCoreApplication::processEvents();

    probe.N3()->trigger();
    // What the screen shows, without waiting for any queued paint, is the
    // rows of the new order.
    QWidget *rows = probe.SoftListPage()->RowsBox();
    // The top 150 pixels of the rows, in the window's coordinates, as grabWindow needs them.
    const QRect shown(rows->mapTo(&form, QPoint(0, 0)), QSize(rows->width(), 150));
    // Reads the pixels from the screen itself. Grabbing the widget would paint it afresh and show
    // the new order even if the window had not yet been updated.
    const QImage screen = form.screen()
                              ->grabWindow(form.winId(), shown.x(), shown.y(), shown.width(), shown.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, Grab(probe.SoftListPage()->Content(), QRect(rows->pos(), shown.size())));
}

// Records the screen cursor whenever the watched widget gets the event.
class TCursorAtEvent : public QObject {
public:
    // The filter lasts as long as this object; Qt drops it when the object is destroyed, so a
    // block's end stops the recording.
    TCursorAtEvent(QWidget *watched, QEvent::Type type) : type_(type) { watched->installEventFilter(this); }
    std::vector<Qt::CursorShape> Shapes;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type_) {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            // With no override cursor in force the ordinary arrow is recorded, so every event adds
            // an entry and the entries can be counted.
            Shapes.push_back(cursor ? cursor->shape() : Qt::ArrowCursor);
        }
        // Lets the event go on to the watched widget; with true the page would be neither shown
        // nor painted.
        return false;
    }

private:
    QEvent::Type type_;
};

// Searching and sorting show the busy cursor until the list is shown, and
// never leave it behind, not even when the search fails.
TEST_F(MainFormTest, BusyCursorWhileSearchingAndSorting)
{
    const auto shown = [] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowPage(SearchPageNumber);
    {
        TCursorAtEvent listShown(probe.SoftListPage(), QEvent::Show);
        QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton);
        ExpectFront(2);
        // Exactly one entry: the list page is shown once, and the busy cursor is still up at that
        // moment.
        EXPECT_EQ(listShown.Shapes, std::vector<Qt::CursorShape>{Qt::WaitCursor});
        EXPECT_EQ(shown(), Qt::ArrowCursor);
    }
    {
        TCursorAtEvent rowsPainted(probe.SoftListPage()->Content(), QEvent::Paint);
        probe.N3()->trigger();
        // No event loop runs between the trigger and this check, so a paint recorded here was made
        // during the sort itself. The next line also needs a first entry.
        ASSERT_FALSE(rowsPainted.Shapes.empty());
        // Only the first paint counts, as it is the one that brings the new order.
        EXPECT_EQ(rowsPainted.Shapes[0], Qt::WaitCursor);
        EXPECT_EQ(shown(), Qt::ArrowCursor);
    }

    std::vector<Qt::CursorShape> atReport;
    // The sink runs at the moment of the report, so the shape it stores tells whether the busy
    // cursor was gone before the message.
    SetErrorReportSink([&](const QString &) { atReport.push_back(shown()); });
    form.ShowPage(SearchPageNumber);
    // The emoji has no form in the catalog's encoding, so the search fails on its keyword.
    probe.SearchPage()->KeywordEdit->setText(QStringLiteral("テニス🎾"));
    QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton);
    EXPECT_EQ(atReport, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
    EXPECT_EQ(shown(), Qt::ArrowCursor);
}

TEST_F(MainFormTest, KeywordWithoutADiscFormIsReportedAndSearchesNothing)
{
    QStringList reports;
    SetErrorReportSink([&](const QString &message) { reports << message; });
    form.ShowPage(ListPageNumber);
    // Sorting first makes the check sharper: a new search would drop this order, so an unchanged
    // list shows that no search took place, not even one that found every title.
    probe.N3()->trigger();
    const std::vector<int> listed = ListedTitles();
    form.ShowPage(SearchPageNumber);

    probe.SearchPage()->KeywordEdit->setText(QStringLiteral("テニス🎾"));
    QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton);

    ASSERT_EQ(reports.size(), 1);
    // The message names the character that cannot be searched, not just the keyword's failure.
    EXPECT_TRUE(reports[0].contains(QStringLiteral("🎾")));
    ExpectFront(1);
    EXPECT_EQ(ListedTitles(), listed);
    EXPECT_EQ(form.Session().WorkList().Count(), 6);
}

TEST_F(MainFormTest, NewSearchDropsTheChosenOrder)
{
    form.ShowPage(ListPageNumber);
    probe.N3()->trigger();  // by price: 0, 2, 3, 5 (4800), 1 (5800), 4 (9800)
    EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 2, 3, 5, 1, 4}));
    // The search page is untouched, so its criteria let every title through and only the order can
    // change.
    form.RunSearch();
    EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(MainFormTest, ResortKeepsTheDetailTitleAndStepsInTheNewOrder)
{
    form.ShowPage(ListPageNumber);
    probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 2);
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 2);

    probe.N2()->trigger();  // by date: 3, 0, 2, 4, 5 (same day, catalog order), 1
    EXPECT_EQ(ListedTitles(), (std::vector<int>{3, 0, 2, 4, 5, 1}));
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 2);
    // Sorting from the menu while the detail page is in front does not bring the list forward.
    ExpectFront(3);

    // In the new order 3, 0, 2, 4, 5, 1, title 2 is third, so stepping back goes to 0 and then to
    // 3.
    Raise(probe.DetailPage()->OnPrevTitle, probe.DetailPage());
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 0);
    Raise(probe.DetailPage()->OnPrevTitle, probe.DetailPage());
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 3);
    Raise(probe.DetailPage()->OnPrevTitle, probe.DetailPage());  // first of the list: stays
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 3);
    // Starts from title 3 at the front of the list. The second 1 is the step past the end, which
    // stays on the last title.
    for (int next : {0, 2, 4, 5, 1, 1}) {
        Raise(probe.DetailPage()->OnNextTitle, probe.DetailPage());
        EXPECT_EQ(probe.DetailPage()->SoftNo(), next);
    }
}

TEST_F(MainFormTest, DetailTitleOutsideTheNewResultStepsNowhere)
{
    // Title 5 is the one whose name lacks the keyword searched next, so the result does not
    // contain it.
    probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 5);
    probe.SearchPage()->Panel()->KeywordEdit->setText(QStringLiteral("ﾃﾆｽ"));
    form.RunSearch();
    // The search brought the list to the front; Next returns to the detail page without choosing a
    // title, so it still holds title 5. Having no place in the new list, that title has no
    // neighbour to step to.
    QTest::mouseClick(probe.NextButton(), Qt::LeftButton);
    ExpectFront(3);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 5);
    Raise(probe.DetailPage()->OnPrevTitle, probe.DetailPage());
    Raise(probe.DetailPage()->OnNextTitle, probe.DetailPage());
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 5);
}

TEST(MainFormDiscTest, NextFromTheDetailPageLoadsThePackagePageOfItsTitle)
{
    // A disc whose title 1 has a front cover; title 0 has none.
    QTemporaryDir disc;
    // Every file below is written into this folder, so a failure to make it ends the test here.
    ASSERT_TRUE(disc.isValid());
    std::filesystem::create_directory(std::filesystem::path(disc.path().toStdString()) / "bmp");
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage cover(60, 40, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    ASSERT_TRUE(cover.save(&buffer, "JPG"));
    std::vector<uint8_t> bytes(jpeg.begin(), jpeg.end());
    // Changes the bytes in place before they are written, because the window expects the disc's
    // pictures scrambled and undoes it on reading.
    ScrambleBytes(bytes);
    std::ofstream(disc.filePath(QStringLiteral("bmp/front.jpg")).toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    TRecordFields withCover = Title("表紙つき", 0, 1000);
    // The bare file name, without the bmp folder in which the file was put.
    withCover.CoverFile = "front.jpg";
    // Loaded before the window is built, with the title without a cover first, so that the index
    // of the one with a cover is 1.
    LoadCatalog({Title("表紙なし", 0, 1000), withCover});
    TMainForm discForm(Softs, OpenDisc(disc.path().toStdString()));
    const TMainFormProbe discProbe(discForm);

    discProbe.SoftListPage()->OnSelectTitle(discProbe.SoftListPage(), 1);
    QTest::mouseClick(discProbe.NextButton(), Qt::LeftButton);
    EXPECT_EQ(discProbe.PageIndex(), 4);
    // The size identifies the picture; JPEG need not give the fill colour back exactly.
    EXPECT_EQ(discProbe.BMPPage()->Panel()->FrontPicture.size(), QSize(60, 40));

    discForm.ShowPage(ListPageNumber);
    discProbe.SoftListPage()->OnSelectTitle(discProbe.SoftListPage(), 0);
    QTest::mouseClick(discProbe.NextButton(), Qt::LeftButton);
    // The cover shown for title 1 must be cleared, or it would appear to belong to title 0.
    EXPECT_TRUE(discProbe.BMPPage()->Panel()->FrontPicture.isNull());

    // A cover that does not decode: the window reports it itself (the
    // exception never returns into Qt's button handling) and stays.
    std::ofstream(disc.filePath(QStringLiteral("bmp/broken.jpg")).toStdString(), std::ios::binary) << "no picture";
    TRecordFields broken = Title("壊れた表紙", 0, 1000);
    broken.CoverFile = "broken.jpg";
    // Replaces the catalog under the same window; it now has a single title, with index 0.
    LoadCatalog({broken});
    QStringList reported;
    SetErrorReportSink([&](const QString &message) { reported << message; });
    discForm.ShowPage(ListPageNumber);
    discProbe.SoftListPage()->OnSelectTitle(discProbe.SoftListPage(), 0);
    EXPECT_NO_THROW(discProbe.NextButton()->click());
    SetErrorReportSink({});
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("broken.jpg"))) << reported[0].toStdString();
    // The package page does not come to the front when its picture fails; the detail page stays.
    EXPECT_EQ(discProbe.PageIndex(), 3);
}

TEST_F(MainFormTest, WheelOverAnyWidgetScrollsTheFrontPageOnly)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.resize(600, 400);  // the search page (400 high) no longer fits
    form.ShowPage(SearchPageNumber);
    QScrollBar *bar = probe.SearchPage()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 16);

    TExComboBox *genre = probe.SearchPage()->Panel()->GenreBox;
    // Builds one turn of the wheel over the middle of the widget and sends it there directly; 120
    // is one notch, negative toward the user. Widgets that do not take the event pass it on to
    // their parents.
    const auto wheel = [](QWidget *widget, int delta) {
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    };

    // A line is 8 pixels, so two lines move the page by 16.
    wheel(genre, -120);  // toward the user: two lines on
    EXPECT_EQ(bar->value(), 16);
    EXPECT_EQ(genre->currentIndex(), 0);  // the box did not step
    wheel(probe.SearchPage()->viewport(), -120);
    EXPECT_EQ(bar->value(), 32);
    // The button lies on the tool bar, outside the pages, yet the front page scrolls: three lines
    // are 24 pixels, and 32 - 24 = 8.
    wheel(probe.FileButton(), 120);  // away from the user: three lines back
    EXPECT_EQ(bar->value(), 8);
    wheel(probe.SearchPage()->Panel()->BackBox(), 120);
    // Another 24 pixels back from 8 would pass the top, so the bar stops at 0.
    EXPECT_EQ(bar->value(), 0);

    // Pages behind the front page do not move.
    EXPECT_EQ(probe.TitlePage()->verticalScrollBar()->value(), 0);
}

TEST_F(MainFormTest, EditMenuWorksOnTheKeywordBox)
{
    // The window is not shown and the box has no focus in this test; the menu items find the
    // keyword box without either.
    TExEdit *keyword = probe.SearchPage()->KeywordEdit;
    keyword->setText(QStringLiteral("テニス"));
    keyword->selectAll();
    probe.Cut1()->trigger();
    EXPECT_TRUE(keyword->text().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("テニス"));
    // Undo takes back the cut as one step and leaves the clipboard as it is.
    probe.Undo1()->trigger();
    EXPECT_EQ(keyword->text(), QStringLiteral("テニス"));

    QApplication::clipboard()->setText(QStringLiteral("ｺﾞﾙﾌ"));
    // Puts the cursor at the end without selecting, so that the paste appends instead of replacing
    // the text.
    keyword->end(false);
    probe.Paste1()->trigger();
    EXPECT_EQ(keyword->text(), QStringLiteral("テニスｺﾞﾙﾌ"));
    // Selects the first three of seven characters, so the copy differs from what the clipboard
    // held after the cut only by way of the paste: until now it held the golf text.
    keyword->setSelection(0, 3);
    probe.Copy1()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("テニス"));
}

TEST_F(MainFormTest, HelpShowsTheVersionWindowModallyAndExitCloses)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Made here and handed to the window so that the timer below can reach it. It is destroyed at
    // the end of the test, ahead of the fixture's window that is its parent.
    TCreditForm credit(&form);
    form.SetVersionWindow(&credit);
    bool shownModal = false;
    // Set before the trigger, which does not return while the version window is open. The timer
    // fires inside that window's own event loop, and its click on OK is what ends the loop.
    QTimer::singleShot(0, [&] {
        shownModal = credit.isVisible() && QApplication::activeModalWidget() == &credit;
        credit.OKButton->click();
    });
    probe.N5()->trigger();
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(credit.isVisible());

    probe.Exit1()->trigger();
    EXPECT_FALSE(form.isVisible());
}

// While the catalog's titles are still read, the window shows its title and
// search pages at once; the list waits for the titles and then lists them
// all, and so does a search.
TEST(MainFormWhileLoading, TheListAndTheSearchWaitForTheTitles)
{
    // Reads from this source wait until Open is called, which holds the loading at a known point.
    auto source = std::make_shared<TGatedSource>(BuildCatalog(
        {Title("テニス物語", 0, 4800), Title("ゴルフ", 0, 4800), Title("テニス大会", DayCount(1990, 5, 1), 4800)}));
    // Returns while the titles are still being read, unlike the loads in the tests above, so the
    // window can be built and used in the meantime.
    Softs.StartLoadFromSource(source, {});
    const QTemporaryDir disc;
    TMainForm form(Softs, OpenDisc(disc.path().toStdString()));
    const TMainFormProbe probe(form);
    form.show();
    form.ShowPage(SearchPageNumber);
    EXPECT_EQ(probe.PageIndex(), SearchPageNumber);
    EXPECT_TRUE(Softs.Loading());

    // The click on Next keeps this thread waiting for the titles, so another thread has to open
    // the gate. The short sleep lets the click start waiting first.
    std::thread opener([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        source->Open();
    });
    QTest::mouseClick(probe.NextButton(), Qt::LeftButton);
    // The thread must be joined before it is destroyed, and it uses the local source.
    opener.join();
    EXPECT_EQ(probe.PageIndex(), ListPageNumber);
    EXPECT_EQ(probe.SoftListPage()->RowCount(), 3);

    form.ShowPage(SearchPageNumber);
    probe.SearchPage()->KeywordEdit->setText(QStringLiteral("テニス"));
    QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton);
    EXPECT_EQ(probe.PageIndex(), ListPageNumber);
    // Two of the three titles contain the keyword, so the search ran over the complete catalog.
    EXPECT_EQ(probe.SoftListPage()->RowCount(), 2);
}

// When the reading of the titles fails, the pages that need them are not
// shown and a search does nothing: the program is ending, saying why.
TEST(MainFormWhileLoading, AFailedReadingShowsNothingThatNeedsTheTitles)
{
    TRecordFields badGenre = Title("壊れた", 0, 4800);
    badGenre.Genre = 20;  // no genre text and no table entry
    // The first record is good: one bad record is enough to make the whole reading fail.
    auto source = std::make_shared<TGatedSource>(BuildCatalog({Title("テニス物語", 0, 4800), badGenre}));
    Softs.StartLoadFromSource(source, {});
    const QTemporaryDir disc;
    TMainForm form(Softs, OpenDisc(disc.path().toStdString()));
    const TMainFormProbe probe(form);
    form.ShowPage(SearchPageNumber);
    // Opened without a second thread: whether the reading fails before the click or during it, the
    // outcome must be the same.
    source->Open();

    QTest::mouseClick(probe.NextButton(), Qt::LeftButton);
    EXPECT_EQ(probe.PageIndex(), SearchPageNumber);
    QTest::mouseClick(probe.SearchPage()->Panel()->RunButton, Qt::LeftButton);
    EXPECT_EQ(probe.PageIndex(), SearchPageNumber);
    // The wait ends with false instead of hanging, which is how callers learn that there are no
    // titles to show.
    EXPECT_FALSE(Softs.WaitForListing());
}

// The window shown and active, driven by keys as a user drives it: the
// keyboard is in use.
class MainFormKeyboardTest : public MainFormTest {
protected:
    // Done here and not in a constructor, because ASSERT can be used only in a function that
    // returns nothing. Without an active window no widget has the focus, and the keys would not
    // reach the controls under test.
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ShowFocusCues(true);
    }

    // A key as the user types it: to the focused widget, or the window.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        // The focus is looked up at each key, as the key before may have moved it or changed the
        // page.
        QTest::keyClick(focus ? focus : &form, key, modifiers);
    }

    // Sends the press and the release straight to the given widget. The callers pass both page
    // viewports and the tool bar, so the side buttons are tried inside and outside the pages.
    void PressMouse(Qt::MouseButton button, QWidget *over)
    {
        QTest::mousePress(over, button, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(over, button, Qt::NoModifier, QPoint(5, 5));
    }
};

TEST_F(MainFormKeyboardTest, ShortcutsAndMouseButtonsGoWhereTheButtonsGo)
{
    const struct {
        TPageNumber from;
        // Stored as a function because it must run after the starting page is shown, not while the
        // table is built.
        std::function<void()> cause;
        TPageNumber to;
    } cases[] = {
        {ListPageNumber, [&] { Type(Qt::Key_Left, Qt::AltModifier); }, SearchPageNumber},
        {SearchPageNumber, [&] { Type(Qt::Key_Right, Qt::AltModifier); }, ListPageNumber},
        {TitlePageNumber, [&] { Type(Qt::Key_Left, Qt::AltModifier); }, TitlePageNumber},  // Prev is disabled
        {PackagePageNumber, [&] { Type(Qt::Key_Right, Qt::AltModifier); }, PackagePageNumber},
        {DetailPageNumber, [&] { Type(Qt::Key_F, Qt::ControlModifier); }, SearchPageNumber},
        {TitlePageNumber, [&] { Type(Qt::Key_Return); }, SearchPageNumber},
        {TitlePageNumber, [&] { Type(Qt::Key_Enter, Qt::KeypadModifier); }, SearchPageNumber},
        {ListPageNumber, [&] { PressMouse(Qt::BackButton, probe.SoftListPage()->viewport()); }, SearchPageNumber},
        {ListPageNumber, [&] { PressMouse(Qt::ForwardButton, probe.ToolPanel()); }, DetailPageNumber},
        {TitlePageNumber, [&] { PressMouse(Qt::BackButton, probe.TitlePage()->viewport()); }, TitlePageNumber},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Adds the row's number to a failure's message, since the rows share the same check.
        SCOPED_TRACE(i);
        // Each row sets its own starting page, so it does not depend on where the row before
        // ended.
        form.ShowPage(cases[i].from);
        cases[i].cause();
        ExpectFront(cases[i].to);
    }
}

TEST_F(MainFormKeyboardTest, EnterStartsOnlyOnTheTitlePageElsewhereItPressesTheFocusedLink)
{
    for (TPageNumber page : {SearchPageNumber, ListPageNumber, DetailPageNumber, PackagePageNumber}) {
        form.ShowPage(page);
        // A shortcut is tried before the focused widget gets the key. Left enabled elsewhere, this
        // one would take Enter away from the links.
        EXPECT_FALSE(probe.TitlePage()->StartKey()->isEnabled()) << int(page);
    }
    // The detail page's first link, リストに戻る, has the focus.
    form.ShowPage(DetailPageNumber);
    // Showing the page has already set the focus, so no Tab is needed first.
    Type(Qt::Key_Return);
    ExpectFront(ListPageNumber);
}

// A page's own keys act only while it shows: Enter on the title page,
// Ctrl+PageUp, Ctrl+PageDown and Escape on the detail page.
TEST_F(MainFormKeyboardTest, APagesOwnKeysAreLiveOnlyWhileItShows)
{
    const std::vector<TScrollPage *> pages = probe.PageArea()->Pages();
    // Indexed by page number. The three on the detail page are the step back, the step on and the
    // return to the list.
    const std::vector<qsizetype> keys = {2, 0, 0, 3, 0};  // title: Return and keypad Enter in one
    for (size_t k = 0; k < pages.size(); ++k) {
        // Counts key combinations rather than actions, since one action can carry several, as the
        // title page's does.
        qsizetype shortcuts = 0;
        for (const QAction *key : pages[k]->actions())
            shortcuts += key->shortcuts().size();
        EXPECT_EQ(shortcuts, keys[k]) << k;
    }
    // The title page comes last, so each page is checked both in front and after another has
    // replaced it.
    for (TPageNumber n : {SearchPageNumber, ListPageNumber, DetailPageNumber, PackagePageNumber, TitlePageNumber}) {
        form.ShowPage(n);
        for (size_t k = 0; k < pages.size(); ++k)
            for (const QAction *key : pages[k]->actions())
                EXPECT_EQ(key->isEnabled(), k == n) << int(n) << " " << k;
    }
}

TEST_F(MainFormKeyboardTest, TheFocusGoesToThePageInFront)
{
    // The search page stands in the table twice: the second visit shows that the focus comes back
    // after other pages had it, and leaves it in the keyword box for the typing below.
    const struct {
        TPageNumber page;
        QWidget *focus;
    } cases[] = {
        {SearchPageNumber, probe.SearchPage()->KeywordEdit},
        {TitlePageNumber, probe.TitlePage()->StartLabel},
        {ListPageNumber, probe.SoftListPage()->RowsBox()},
        {DetailPageNumber, probe.DetailPage()->ListLabel()},
        {PackagePageNumber, probe.BMPPage()->Panel()->GameInfoLabel()},
        {SearchPageNumber, probe.SearchPage()->KeywordEdit},
    };
    for (const auto &c : cases) {
        form.ShowPage(c.page);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << int(c.page);
    }
    // Typing on arrival at the search page goes into the keyword box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("golf"));
    EXPECT_EQ(probe.SearchPage()->KeywordEdit->text(), QStringLiteral("golf"));
}

TEST_F(MainFormKeyboardTest, DetailPageTabsThroughTheLinksAndStepsThroughTheList)
{
    form.ShowPage(ListPageNumber);
    probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 0);  // title 0 has one movie
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 0);
    // The first entry is where the focus starts, so the loop begins at 1. The last one repeats it,
    // to show that Tab goes round within the sheet. The single movie gives exactly one play button
    // at place 0.
    const std::vector<QWidget *> stops = {
        probe.DetailPage()->ListLabel(), probe.DetailPage()->PrevLabel(), probe.DetailPage()->NextLabel(),
        probe.DetailPage()->Panel()->MediaPanel()->Buttons().at(0), probe.DetailPage()->ListLabel()};
    for (size_t i = 1; i < stops.size(); ++i) {
        Type(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), stops[i]) << i;
    }
    // Enter on the focused next link steps as its click does.
    Type(Qt::Key_Tab);
    // The loop ended on the list link; the first Tab goes to the previous link and the second to
    // the next link.
    Type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), probe.DetailPage()->NextLabel());
    Type(Qt::Key_Return);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 1);

    // From title 1 on to 2; the three steps back then go to 1, to 0, and stay at 0.
    Type(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 2);
    Type(Qt::Key_PageUp, Qt::ControlModifier);
    Type(Qt::Key_PageUp, Qt::ControlModifier);
    Type(Qt::Key_PageUp, Qt::ControlModifier);  // at the first title: nowhere
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 0);
    ExpectFront(DetailPageNumber);

    // Only on the detail page.
    form.ShowPage(ListPageNumber);
    Type(Qt::Key_PageDown, Qt::ControlModifier);
    // The list page is in front, so the key must not step the hidden detail page; title 1 here
    // would mean its shortcut was still live.
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 0);
}

TEST_F(MainFormKeyboardTest, KeysAFocusedLinkDoesNotTakeScrollThePage)
{
    form.resize(600, 400);  // the search page (400 high) no longer fits
    form.ShowPage(SearchPageNumber);
    QScrollBar *bar = probe.SearchPage()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 8);
    probe.SearchPage()->Panel()->ClearLabel->setFocus(Qt::TabFocusReason);
    // Set after the focus, so the test starts from the top even if moving the focus scrolled the
    // page.
    bar->setValue(0);
    Type(Qt::Key_PageDown);
    // The size of a page step depends on the visible height, so it is read here instead of being
    // fixed.
    const int down = bar->value();
    EXPECT_GT(down, 0);
    Type(Qt::Key_Up);
    EXPECT_EQ(bar->value(), down - 8);  // one line
    // The arrow scrolled the page and did not move the focus to another link.
    EXPECT_EQ(QApplication::focusWidget(), probe.SearchPage()->Panel()->ClearLabel);
}

TEST_F(MainFormKeyboardTest, ShortcutsShowInTooltipsAndMenus)
{
    EXPECT_TRUE(probe.PrevButton()->toolTip().contains(QStringLiteral("Alt+←")))
        << probe.PrevButton()->toolTip().toStdString();
    EXPECT_TRUE(probe.NextButton()->toolTip().contains(QStringLiteral("Alt+→")));
    EXPECT_TRUE(probe.SearchButton()->toolTip().contains(QStringLiteral("Ctrl+F")));
    // Compared with the platform's standard keys instead of fixed ones, as these can differ
    // between platforms.
    EXPECT_EQ(probe.Undo1()->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(probe.Copy1()->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(probe.Cut1()->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(probe.Paste1()->shortcut(), QKeySequence(QKeySequence::Paste));
}

// The row cursor stays with its title through a re-sort, and coming back
// from the detail page it stands on the title viewed last.
TEST_F(MainFormKeyboardTest, RowCursorFollowsItsTitle)
{
    form.ShowPage(ListPageNumber);
    Type(Qt::Key_Down);
    Type(Qt::Key_Down);
    // Two steps down from row 0 reach row 2, which is title 2 while the list is in file order.
    ASSERT_EQ(probe.SoftListPage()->TitleIndexOfRow(probe.SoftListPage()->CurrentRow()), 2);
    probe.N3()->trigger();  // by price: 0, 2, 3, 5, 1, 4
    // Title 2 is second by price, so the cursor moves from row 2 to row 1 to stay with it.
    EXPECT_EQ(probe.SoftListPage()->CurrentRow(), 1);

    Type(Qt::Key_Return);
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 2);
    // In price order the titles after 2 are 3 and 5, so two steps lead to 5.
    Type(Qt::Key_PageDown, Qt::ControlModifier);
    Type(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 5);
    Type(Qt::Key_Left, Qt::AltModifier);
    ExpectFront(ListPageNumber);
    // Title 5 is at row 3 by price. A cursor that merely kept its place would still be at row 1,
    // where the detail page was opened.
    EXPECT_EQ(probe.SoftListPage()->CurrentRow(), 3);
    Type(Qt::Key_Return);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 5);
}

// Stepping through the list keeps the focus on the same control of the
// sheet: the play button of the same place, a link; a title without that
// control gives the focus to the sheet's first link.
TEST_F(MainFormKeyboardTest, SteppingThroughTheListKeepsTheFocusedControl)
{
    form.ShowPage(ListPageNumber);
    probe.SoftListPage()->OnSelectTitle(probe.SoftListPage(), 0);
    // From the list link past the previous and next links to the first play button.
    for (int tab = 0; tab < 3; ++tab)
        Type(Qt::Key_Tab);
    // Asked for afresh at each use, since the buttons belong to the title shown and a stored list
    // could be out of date after a step.
    const auto buttons = [this] { return probe.DetailPage()->Panel()->MediaPanel()->Buttons(); };
    ASSERT_EQ(QApplication::focusWidget(), buttons().at(0));

    Type(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 1);
    // Title 1 has a movie of its own, so there is again a button at place 0 to keep the focus on.
    EXPECT_EQ(QApplication::focusWidget(), buttons().at(0));
    Type(Qt::Key_PageDown, Qt::ControlModifier);  // title 2 has no movie
    ASSERT_EQ(probe.DetailPage()->SoftNo(), 2);
    EXPECT_EQ(QApplication::focusWidget(), probe.DetailPage()->ListLabel());

    // The second kind of control: a link is present for every title, so a step from 2 back to 1
    // leaves the focus on it.
    probe.DetailPage()->NextLabel()->setFocus(Qt::TabFocusReason);
    Type(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(probe.DetailPage()->SoftNo(), 1);
    EXPECT_EQ(QApplication::focusWidget(), probe.DetailPage()->NextLabel());
}

}  // namespace
