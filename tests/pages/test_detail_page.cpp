// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/DetailPageUnit.h"

#include "catalog/Formatting.h"
#include "catalog/SoftList.h"
#include "catalog/Tables.h"
#include "pages/FormattedText.h"
#include "pages/MediaPanelUnit.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "tests/support/PageDisc.h"
#include "toolkit/ExLabelUnit.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tests the title detail page by building it on a temporary catalog and comparing widget geometry,
// and pixels of the grabbed panel, with numbers worked out again here from font metrics. The
// fixture holds the disc, the parent window, the work list and the collected error reports. A test
// writes its pictures and loads its records first, then builds the page, which opens on title 0;
// SetSoftNo moves it to another title. Expected positions hang on measured text sizes, so they
// hold for whatever fonts the machine has.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;
const QColor Gray(128, 128, 128);
const QColor White(Qt::white);
const QColor PictureColor(40, 160, 90);

// The extent the shadowed texts give a CP932 text in the font.
QSize TextExtent(const QFont &font, const std::string &cp932)
{
    // CR LF has to go first: with lone CRs replaced first, each CR LF would turn into two line
    // breaks and the measured text would grow by a line.
    QString text = Cp932ToQString(cp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return QFontMetrics(font).boundingRect(QRect(), TextFlags, text).size();
}

// True when no pixel of the area differs from white.
bool AllWhite(const QImage &picture, const QRect &area)
{
    // QRect's right() and bottom() are the last column and row inside the area, hence <=. An empty
    // area passes without a pixel being read.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                return false;
    return true;
}

int Advance(int points, const std::string &cp932)
{
    // Width of the text on one line, which the tests subtract from a right edge to find where
    // right-aligned text starts.
    return QFontMetrics(WindowFontOfSize(points)).horizontalAdvance(Cp932ToQString(cp932));
}

// The page in each test is a local with this fixture's window as its parent. It is destroyed at
// the end of the test body, before the window, so the window does not delete it a second time.
class DetailPage : public ::testing::Test {
protected:
    DetailPage()
    {
        TMediaPlayer::SetNullAudio(true);
        // The sink holds this fixture's address, so the destructor has to take it out again; a
        // later report would otherwise append to a destroyed list.
        SetErrorReportSink([this](const QString &message) { reported.append(message); });
    }
    ~DetailPage() override { SetErrorReportSink({}); }

    // A work list over the whole catalog in file order.
    TSoftList &WorkList()
    {
        // The list is constructed with the fixture, before the test loads its catalog, so it is
        // reset here to cover the rows loaded since. Call this after loading.
        workList.Reset();
        return workList;
    }

    // bottom() is the last row inside the marker, so one more gives a height: a marker ending on
    // row 499 means 500.
    static int PageHeight(const TDetailPage &page) { return page.ExtentMarker()->geometry().bottom() + 1; }
    // Pixel positions in the image are the panel's own coordinates, the same ones InfoTop(),
    // TextTop() and the child widgets' geometry use.
    static QImage Face(const TDetailPage &page) { return page.Panel()->grab().toImage(); }

    TPageDisc disc;
    QStringList reported;
    std::unique_ptr<QWidget> window = MakeMainWindow(600, 500);
    TSoftList workList{Softs};
    const std::string title = Sjis("ゲームの名前");
};

TEST_F(DetailPage, TitleAloneIsCentred)
{
    disc.LoadCatalog({Record(title)});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    const TDetailPanel &panel = *page.Panel();

    const QSize text = TextExtent(WindowFontOfSize(16), title);
    EXPECT_EQ(panel.TitlePicture()->size(), QSize(0, 0));
    // With text 24 high the block is 34, so the information starts at 104, the media panel covers
    // rows 204 to 395 and the description starts at 404.
    const int blockHeight = text.height() + 10;
    EXPECT_EQ(panel.InfoTop(), blockHeight + 70);
    EXPECT_EQ(panel.MediaPanel()->geometry(), QRect(0, panel.InfoTop() + 100, 400, 192));
    EXPECT_EQ(panel.TextTop(), panel.InfoTop() + 300);

    // The title in its colour, inside the rectangle it was given.
    const QRect titleRect((400 - (text.width() + 10)) / 2 + 10, (blockHeight / 2 + 60) - text.height() / 2,
                          text.width(), text.height());
    // The strip stops one row above InfoTop(), where a grey line is drawn that is not part of the
    // title.
    const QRect ink = TextInkBounds(Face(page), QRect(0, 51, 400, panel.InfoTop() - 51));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(titleRect.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Containment alone would also pass for text drawn too far right; the 2 pixels leave room for
    // the blank edge of the first glyph.
    EXPECT_LE(ink.left(), titleRect.left() + 2);
}

TEST_F(DetailPage, PictureAndTitleShareTheirMiddle)
{
    disc.WritePicture("T.BMP", TPageDisc::Encode({100, 80}, PictureColor, "BMP"));
    disc.LoadCatalog({Record(title, [](TRecordFields &f) { f.TitlePictureFile = "T.BMP"; })});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    const TDetailPanel &panel = *page.Panel();

    const QSize text = TextExtent(WindowFontOfSize(16), title);
    // The layout numbers below hold only while the picture is the taller of the two: 80 + 10 makes
    // a block of 90, and 90 + 70 puts the information at 160.
    ASSERT_LT(text.height(), 80);
    const int blockWidth = 100 + text.width() + 10;
    // Text 160 wide makes a block of 270 starting at 65. The common middle is 90 / 2 + 60 = 105,
    // so the 80 high picture starts at 65 as well.
    EXPECT_EQ(panel.TitlePicture()->geometry(), QRect((400 - blockWidth) / 2, 65, 100, 80));
    EXPECT_EQ(panel.InfoTop(), 160);
    EXPECT_EQ(panel.MediaPanel()->y(), 260);
    EXPECT_EQ(panel.TextTop(), 460);

    const QImage face = Face(page);
    // BMP keeps colours exactly, so the pixel can be compared for equality.
    EXPECT_EQ(face.pixelColor(panel.TitlePicture()->pos()), PictureColor);
    const QRect ink = TextInkBounds(face, QRect(0, 51, 400, 100));
    // The title starts after the picture's 100 pixels and the 10 pixel gap, and is centred on the
    // same row 105.
    const QRect titleRect((400 - blockWidth) / 2 + 110, 105 - text.height() / 2, text.width(), text.height());
    EXPECT_TRUE(titleRect.contains(ink));
}

TEST_F(DetailPage, DescriptionReservesItsSerifLines)
{
    // One text with both kinds of line break and a backslash code. The code is measured as plain
    // characters below, which does no harm because only the height is used.
    const std::string threeLines = Sjis("一行目\r\n二行目\r三行目\\i");
    disc.LoadCatalog({Record(title, [&](TRecordFields &f) { f.Description = threeLines; }), Record(title)});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    const TDetailPanel &panel = *page.Panel();

    // The space is reserved for 16 point serif lines although the text is drawn at 10 points, so
    // the reserved height must not be taken from the drawing font.
    QFont serif = WindowFontOfSize(16);
    serif.setFamily(QStringLiteral("Times New Roman"));
    const int reserved = TextExtent(serif, threeLines).height();
    // With 72 pixels reserved, the bottom line lies 80 below TextTop(), the panel ends at 88 and
    // the page at 128.
    EXPECT_EQ(panel.BottomLineY(), panel.TextTop() + reserved + 8);
    EXPECT_EQ(panel.height(), panel.BottomLineY() + 8);
    EXPECT_EQ(PageHeight(page), panel.BottomLineY() + 48);

    // Drawn at 10 points, centred on x 200 by its widest line.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // A painter needs a device to measure with; one pixel is enough, as only the returned width is
    // used.
    QPainter measure(&scratch);
    measure.setFont(WindowFontOfSize(10));
    const int widest = DrawFormattedText(measure, threeLines, QRect(), false);
    const QImage face = Face(page);
    const QRect ink = TextInkBounds(face, QRect(0, panel.TextTop(), 400, reserved));
    ASSERT_FALSE(ink.isEmpty());
    // Half the width is rounded down: a widest line of 61 starts at 170 and may reach to 231.
    EXPECT_GE(ink.left(), 200 - widest / 2);
    EXPECT_LE(ink.left(), 200 - widest / 2 + 2);
    EXPECT_LE(ink.right(), 200 - widest / 2 + widest);
    // Both lines run from x 10 to x 389, leaving a 10 pixel margin on each side of the 400 wide
    // panel. Checking the pixel beyond each end catches a line that is too long as well as one too
    // short.
    for (int y : {panel.InfoTop(), panel.BottomLineY()}) {
        EXPECT_EQ(face.pixelColor(9, y), White) << y;
        EXPECT_EQ(face.pixelColor(10, y), Gray) << y;
        EXPECT_EQ(face.pixelColor(389, y), Gray) << y;
        EXPECT_EQ(face.pixelColor(390, y), White) << y;
    }

    // Title 1 has no description, so nothing is reserved, and both panel and page have to shrink
    // back from the longer title before.
    page.SetSoftNo(1);
    EXPECT_EQ(panel.BottomLineY(), panel.TextTop() + 8);
    EXPECT_EQ(panel.height(), panel.TextTop() + 16);
    EXPECT_EQ(PageHeight(page), panel.BottomLineY() + 48);
}

// Each row ends at x 390 and is laid out leftwards from there by text width, so a badge's place
// depends on the text to its right. The rows are 20 pixels apart, starting 8 below InfoTop().
TEST_F(DetailPage, InformationRowsAreBuiltFromTheRight)
{
    disc.LoadCatalog({Record(title, [](TRecordFields &f) {
        f.Platform = 3;
        f.ReleaseDate = 35796;
        f.Price = 4800;
        f.PriceTax = 1;
        f.Genre = 4;
        f.PrevPrice = 6800;
        f.PrevPriceTax = 1;
        f.RomInfo = Sjis("ROM 2枚");
    })});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    const int infoTop = page.Panel()->InfoTop();
    const QImage face = Face(page);

    const int platformText = 390 - Advance(10, PlatformNames[3]);
    // Codes count from 1 and images from 0, so platform 3 has image 2. A name 60 wide starts at
    // 330 and its 39 wide badge at 330 - 2 - 39 = 289.
    EXPECT_TRUE(ShowsIcon(face, DM->ImagePlathome.Image(2), {platformText - 2 - 39, infoTop + 8}));
    EXPECT_GE(TextInkBounds(face, QRect(0, infoTop + 8, 400, 14)).left(), platformText);

    const int genreText = 390 - Advance(10, Softs.Items(0).GenreName);
    EXPECT_TRUE(ShowsIcon(face, DM->ImageGenre.Image(3), {genreText - 2 - 31, infoTop + 28}));

    // Date and price share a row, the date outermost. With a date 80 wide and a price 120 wide,
    // the date mark is at 294, the price text at 294 - 8 - 120 = 166 and the price mark at 150.
    const int dateMark = 390 - Advance(10, FormatReleaseDate(Softs.Items(0), true)) - 2 - 14;
    EXPECT_TRUE(ShowsIcon(face, DM->ImageChar.Image(1), {dateMark, infoTop + 48}));
    const int priceText = dateMark - 8 - Advance(10, FormatPriceWithChange(Softs.Items(0), true));
    EXPECT_TRUE(ShowsIcon(face, DM->ImageChar.Image(0), {priceText - 2 - 14, infoTop + 48}));

    const int romText = 390 - Advance(10, Softs.Items(0).RomInfo);
    // The ROM badge comes from the same image list as the genre badges.
    EXPECT_TRUE(ShowsIcon(face, DM->ImageGenre.Image(13), {romText - 2 - 31, infoTop + 68}));
}

TEST_F(DetailPage, CodesWithoutBadgesAndEmptyTexts)
{
    disc.LoadCatalog({Record(title,
                             [](TRecordFields &f) {
                                 f.Platform = 0;
                                 f.Genre = 0;
                             }),
                      Record(title, [](TRecordFields &f) { f.Platform = 9; }),
                      Record(title, [](TRecordFields &f) { f.Platform = -5; })});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    // Read once for all three titles: they have the same title text and no picture, so the
    // information starts at the same height.
    const int infoTop = page.Panel()->InfoTop();

    QImage face = Face(page);
    // Entry 0 of the platform table and no badge left of it.
    const int platformText = 390 - Advance(10, PlatformNames[0]);
    const QRect platformInk = TextInkBounds(face, QRect(0, infoTop + 8, 400, 14));
    EXPECT_GE(platformInk.left(), platformText);
    EXPECT_LE(platformInk.left(), platformText + 2);
    // Code 0 has a name but no image, as image 0 belongs to code 1. Every pixel up to the gap
    // before the text is checked, so a badge of any colour would be noticed.
    EXPECT_TRUE(AllWhite(face, QRect(0, infoTop + 8, platformText - 2, 14)));
    // An empty ROM text still draws the ROM badge.
    EXPECT_TRUE(ShowsIcon(face, DM->ImageGenre.Image(13), {357, infoTop + 68}));

    // Codes beyond either end of the platform table leave the whole row blank, name included.
    for (int titleIndex : {1, 2}) {
        page.SetSoftNo(titleIndex);
        face = Face(page);
        EXPECT_TRUE(AllWhite(face, QRect(0, infoTop + 8, 400, 14))) << titleIndex;
    }
}

TEST_F(DetailPage, LabelsAtTheTopOfTheSheet)
{
    disc.LoadCatalog({Record(title)});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    // A label is one pixel higher than its text.
    const QSize list = TextExtent(WindowFontOfSize(10), Sjis("リストに戻る")) + QSize(0, 1);
    const QSize next = TextExtent(WindowFontOfSize(10), Sjis("次へ")) + QSize(0, 1);

    EXPECT_EQ(page.ListLabel()->geometry(), QRect(QPoint(0, 13), list));
    // The right-hand labels are chained leftwards from the panel's edge at 400: if the next label
    // is 28 wide it starts at 372, the slash ends there, and the previous label ends where the
    // slash starts.
    EXPECT_EQ(page.NextLabel()->geometry(), QRect(QPoint(400 - next.width(), 13), next));
    EXPECT_EQ(page.SlashLabel()->x() + page.SlashLabel()->width(), page.NextLabel()->x());
    EXPECT_EQ(page.SlashLabel()->Caption(), QStringLiteral(" ／ "));
    EXPECT_EQ(page.PrevLabel()->x() + page.PrevLabel()->width(), page.SlashLabel()->x());
    EXPECT_EQ(page.PrevLabel()->Caption(), QStringLiteral("前へ"));
    EXPECT_FALSE(page.SlashLabel()->HoverEnabled());
}

TEST_F(DetailPage, PreviousAndNextFollowTheWorkList)
{
    disc.LoadCatalog({Record("A"), Record("B"), Record("C")});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    // Reads the labels afresh at each call, as previous first and next second.
    const auto hover = [&] { return std::pair{page.PrevLabel()->HoverEnabled(), page.NextLabel()->HoverEnabled()}; };

    EXPECT_EQ(page.SoftNo(), 0);
    EXPECT_EQ(hover(), std::pair(false, true));
    page.SetSoftNo(1);
    EXPECT_EQ(hover(), std::pair(true, true));
    page.SetSoftNo(2);
    EXPECT_EQ(hover(), std::pair(true, false));

    workList.Sort([](const TListedSoft &left, const TListedSoft &right) {
        return int32_t(right.Title < left.Title) - int32_t(left.Title < right.Title);
    });
    EXPECT_EQ(hover(), std::pair(true, false)) << "unchanged until SoftNo is set again";
    // Setting the number already shown must still look up the neighbours again, so SetSoftNo
    // cannot return early for an equal number.
    page.SetSoftNo(2);
    EXPECT_EQ(hover(), std::pair(false, true));

    // SoftNo counts in the catalog, not in the work list: B stays number 1 although it is now the
    // only row, and having no neighbour turns both labels off.
    workList.Filter([](const TListedSoft &soft) { return soft.Title == "B"; });
    page.SetSoftNo(1);
    EXPECT_EQ(hover(), std::pair(false, false));
}

TEST_F(DetailPage, ClicksRaiseTheirEventsWithTheClickedControl)
{
    disc.WritePicture("T.BMP", TPageDisc::Encode({60, 40}, PictureColor, "BMP"));
    disc.LoadCatalog({Record("A", [](TRecordFields &f) { f.TitlePictureFile = "T.BMP"; }), Record("B")});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    window->show();

    std::vector<std::pair<std::string, QObject *>> raised;
    const auto record = [&](const char *name) {
        return [&raised, name](QObject *sender) { raised.emplace_back(name, sender); };
    };
    QTest::mouseClick(page.PrevLabel(), Qt::LeftButton);  // unassigned: nothing
    page.OnBackToList = record("list");
    page.OnPrevTitle = record("prev");
    page.OnNextTitle = record("next");
    page.OnPackageInfo = record("package");

    // The first title has nothing before it, yet the click below still raises the event. The
    // label's hover state does not hold clicks back, so a handler has to cope with there being no
    // previous title.
    ASSERT_FALSE(page.PrevLabel()->HoverEnabled());
    // The list type is spelled out because the controls are of different classes and none could be
    // deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{page.PrevLabel(), page.SlashLabel(), page.NextLabel(),
                                                             page.ListLabel(), page.Panel()->TitlePicture()})
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2));

    // In the order of the clicks; the slash is clicked too but raises nothing.
    const std::vector<std::pair<std::string, QObject *>> expected{{"prev", page.PrevLabel()},
                                                                  {"next", page.NextLabel()},
                                                                  {"list", page.ListLabel()},
                                                                  {"package", page.Panel()->TitlePicture()}};
    EXPECT_EQ(raised, expected);
}

TEST_F(DetailPage, UndecodablePictureIsReportedAndLeftOut)
{
    // Starts like a BMP but breaks off inside the header, so the file is found and the decoding
    // fails.
    disc.WritePicture("BAD.BMP", {'B', 'M', 0, 1, 2});
    disc.WritePicture("T.BMP", TPageDisc::Encode({100, 80}, PictureColor, "BMP"));
    disc.LoadCatalog({Record(title, [](TRecordFields &f) { f.TitlePictureFile = "BAD.BMP"; }),
                      Record(title, [](TRecordFields &f) { f.TitlePictureFile = "T.BMP"; })});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());

    // Building the page already shows title 0, which makes the first report.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("BAD.BMP"))) << reported.front().toStdString();
    EXPECT_EQ(page.Panel()->TitlePicture()->size(), QSize(0, 0));
    // The same layout as for a title with no picture at all: the text height, 10 for the block and
    // 70 above the information.
    EXPECT_EQ(page.Panel()->InfoTop(), TextExtent(WindowFontOfSize(16), title).height() + 80);

    page.SetSoftNo(1);
    EXPECT_EQ(page.Panel()->TitlePicture()->size(), QSize(100, 80));
    EXPECT_TRUE(page.Panel()->PictureError().isEmpty());
    page.SetSoftNo(0);
    EXPECT_EQ(page.Panel()->TitlePicture()->size(), QSize(0, 0)) << "no picture left from the title before";
    // Coming back tries the file again and reports again, while the good picture in between added
    // no report.
    EXPECT_EQ(reported.size(), 2);
}

// A title whose record no longer reads as the load read it (the catalog
// file changed on the disc) is never shown in its place: the page says why
// in the user's words and keeps the title it showed; other titles still open.
TEST_F(DetailPage, ATitleThatCannotBeReadAgainLeavesTheTitleShown)
{
    const std::filesystem::path file = disc.Root() / "DBFile";
    // Written and loaded by hand instead of through LoadCatalog, because the path is needed to
    // change the file afterwards and to check the message.
    WriteCatalogFile(file, {Record("A", [](TRecordFields &f) { f.MediaFiles = "10.AVI"; }), Record("B"), Record("C")});
    Softs.LoadFromFile(file.string());
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    // Comes after both the load and the page's construction, so the loaded titles still describe
    // the old record 1 while the file holds another.
    RewriteRecord(file, 1, Record("X"));

    // Caught by hand so that the error's text can be compared; reaching the line after the call
    // counts as a failure.
    try {
        page.SetSoftNo(1);
        ADD_FAILURE() << "title 1 was shown";
    } catch (const TUserError &error) {
        EXPECT_EQ(error.Text, MessageText(TMessage::TitleChanged, {QString::fromStdString(file.string())}));
    }
    // A failed change must leave nothing half done: the number, the name and the media list all
    // still belong to title A.
    EXPECT_EQ(page.SoftNo(), 0);
    EXPECT_EQ(page.Panel()->TitlePicture()->accessibleName(), QStringLiteral("A"));
    EXPECT_EQ(page.Panel()->MediaPanel()->MediaList(), std::vector<std::string>{".\\avi\\10.AVI"});
    // The error does not leave the page stuck, and record 2 still matches what was loaded.
    page.SetSoftNo(2);
    EXPECT_EQ(page.SoftNo(), 2);
    EXPECT_EQ(page.Panel()->TitlePicture()->accessibleName(), QStringLiteral("C"));
}

TEST_F(DetailPage, PanelIsCentredRightOfTheStrip)
{
    disc.LoadCatalog({Record("A")});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    ExpectPanelCentredRightOfTheStrip(*window, page, 10);
}

TEST_F(DetailPage, StopMediaClosesThePlayerAndKeepsTheButtons)
{
    // A carriage return separates the file names, so this record gives two buttons.
    disc.LoadCatalog({Record("A", [](TRecordFields &f) { f.MediaFiles = "10.AVI\rOP.AVI"; })});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    TMediaPanel *media = page.Panel()->MediaPanel();
    ASSERT_EQ(media->Buttons().size(), 2u);
    EXPECT_EQ(media->MediaList().front(), ".\\avi\\10.AVI");

    // Stopping closes the player only; the buttons belong to the title, which is still shown.
    page.StopMedia();
    EXPECT_EQ(media->Player()->Mode(), TMediaMode::Closed);
    EXPECT_EQ(media->Buttons().size(), 2u);
}

// With no title to show, the page must still be built and painted without asking for record 0.
TEST_F(DetailPage, EmptyCatalogShowsABlankSheet)
{
    disc.LoadCatalog({});
    TDetailPage page(window.get(), Softs, WorkList(), disc.Opened());
    const QImage face = Face(page);
    EXPECT_EQ(face.pixelColor(5, 35), QColor(64, 64, 64));
    // Searches from below the top strip down to the row just above the media panel, where title
    // and information would be.
    EXPECT_TRUE(TextInkBounds(face, QRect(0, 51, 400, page.Panel()->MediaPanel()->y() - 51)).isEmpty());
}

}  // namespace
