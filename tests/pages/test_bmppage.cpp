// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/BMPPageUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/support/PageDisc.h"
#include "toolkit/ExLabelUnit.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the cover page by the sizes its panel takes and the pixels it draws. A test writes JPEG
// covers and a catalog to a temporary disc, then builds a page, which shows the first title at
// once; LoadSoft moves it to another. The expected numbers share one layout: covers start at y 70,
// 30 pixels part the front cover from the back one, 10 follow the last, and the page is 40 taller
// than its panel. Failures reach a test as exceptions from LoadSoft or as messages in the
// fixture's list.
const QColor FrontColor(200, 30, 30);
const QColor BackColor(30, 30, 200);

// Within the few steps a JPEG's colour of a flat area may move.
bool NearColor(const QColor &actual, const QColor &expected)
{
    // The bound holds for each channel by itself: a red of 206 passes for 200, 207 does not. The
    // two cover colours lie 170 apart in red and in blue, so neither can pass for the other, nor
    // for the white around them.
    return std::abs(actual.red() - expected.red()) <= 6 && std::abs(actual.green() - expected.green()) <= 6
           && std::abs(actual.blue() - expected.blue()) <= 6;
}

class BMPPage : public ::testing::Test {
protected:
    BMPPage()
    {
        // The sink holds a pointer to this fixture, so the destructor replaces it before the list
        // it appends to is destroyed.
        SetErrorReportSink([this](const QString &message) { reported.append(message); });
    }
    ~BMPPage() override { SetErrorReportSink({}); }

    void WriteCover(const std::string &name, QSize size, const QColor &color)
    {
        disc.WritePicture(name, TPageDisc::Encode(size, color, "JPEG"));
    }

    // The page's scrollable height as SetPageHeight left it.
    static int PageHeight(const TBMPPage &page) { return page.ExtentMarker()->geometry().bottom() + 1; }

    static QImage Face(const TBMPPage &page) { return page.Panel()->grab().toImage(); }

    TPageDisc disc;
    QStringList reported;
    // Declared last, so it is destroyed first, while the disc is still there. The pages are locals
    // of the tests and are gone before it.
    std::unique_ptr<QWidget> window = MakeMainWindow(600, 500);
};

TEST_F(BMPPage, BothCoversStackUnderTheHeading)
{
    WriteCover("F.JPG", {300, 200}, FrontColor);
    WriteCover("B.JPG", {300, 150}, BackColor);
    disc.LoadCatalog({Record("A"), Record("B", [](TRecordFields &f) {
                          f.CoverFile = "F.JPG";
                          f.BackCoverFile = "B.JPG";
                      })});
    TBMPPage page(window.get(), Softs, disc.Opened());
    // Titles count from 0. The constructor has already laid out title A without covers, so this
    // also checks that the panel grows for a title loaded later.
    page.LoadSoft(1);

    EXPECT_EQ(page.Panel()->FrontPicture.size(), QSize(300, 200));
    EXPECT_EQ(page.Panel()->BackPicture.size(), QSize(300, 150));
    // 70 + 200 + 30 + 150 + 10 = 460, and 40 more for the page.
    EXPECT_EQ(page.Panel()->height(), 460);
    EXPECT_EQ(PageHeight(page), 500);

    const QImage face = Face(page);
    EXPECT_EQ(face.pixelColor(5, 35), QColor(64, 64, 64)) << "heading band";
    EXPECT_EQ(face.pixelColor(5, 50), QColor(Qt::white));
    // A 300-pixel cover centred in 400 covers x 50 to 349, and from y 70 its 200 rows end at 269.
    // The probes take opposite corners, then the columns just outside.
    EXPECT_TRUE(NearColor(face.pixelColor(50, 70), FrontColor));
    EXPECT_TRUE(NearColor(face.pixelColor(349, 269), FrontColor));
    EXPECT_EQ(face.pixelColor(49, 100), QColor(Qt::white));
    EXPECT_EQ(face.pixelColor(350, 100), QColor(Qt::white));
    EXPECT_TRUE(NearColor(face.pixelColor(50, 300), BackColor));
    EXPECT_TRUE(NearColor(face.pixelColor(349, 449), BackColor));
    EXPECT_EQ(face.pixelColor(200, 285), QColor(Qt::white)) << "the gap between the covers";
    // The 32-pixel icon sits in the cover's bottom right corner: 350 - 32 = 318 and 270 - 32 =
    // 238. For the back cover, 450 - 32 = 418.
    EXPECT_TRUE(ShowsIcon(face, DM->ImageSigil.Image(0), {318, 238}));
    EXPECT_TRUE(ShowsIcon(face, DM->ImageSigil.Image(0), {318, 418}));

    // Each caption ends at its cover's right edge, 15 pixels above it.
    const QFontMetrics metrics(WindowFontOfSize(9));
    for (const auto &[caption, top] :
         {std::pair{QStringLiteral("表紙"), 55}, std::pair{QStringLiteral("背表紙"), 285}}) {
        const QRect area(350 - metrics.horizontalAdvance(caption), top, metrics.horizontalAdvance(caption),
                         metrics.height());
        // The search area is wider than the caption's, so ink that strays out of its place is
        // found and fails the test instead of going unseen.
        const QRect black = TextInkBounds(face, area.adjusted(-20, -3, 20, 0));
        ASSERT_FALSE(black.isEmpty()) << caption.toStdString();
        EXPECT_TRUE(area.contains(black)) << caption.toStdString();
        // The last column is 349; the few pixels of slack allow for the blank edge of the last
        // glyph.
        EXPECT_GE(black.right(), 346) << caption.toStdString();
    }
}

TEST_F(BMPPage, OnlyBackCoverMovesUpButKeepsTheGap)
{
    WriteCover("B.JPG", {300, 150}, BackColor);
    disc.LoadCatalog({Record("A", [](TRecordFields &f) {
        f.CoverFile = "MISSING.JPG";
        f.BackCoverFile = "B.JPG";
    })});
    TBMPPage page(window.get(), Softs, disc.Opened());

    // A cover file missing from the disc counts as no cover and is not reported, unlike one that
    // is there but cannot be decoded.
    EXPECT_TRUE(page.Panel()->FrontPicture.isNull());
    // The front cover adds no height but the gap still counts: 70 + 30 + 150 + 10 = 260. The back
    // cover itself is drawn from y 70, so the spare 30 rows end up below it.
    EXPECT_EQ(page.Panel()->height(), 260);
    EXPECT_EQ(PageHeight(page), 300);
    const QImage face = Face(page);
    EXPECT_TRUE(NearColor(face.pixelColor(50, 70), BackColor));
    EXPECT_TRUE(NearColor(face.pixelColor(349, 219), BackColor));
    EXPECT_TRUE(ShowsIcon(face, DM->ImageSigil.Image(0), {318, 188}));
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(BMPPage, NoCoversLeaveTheHeadingAlone)
{
    disc.LoadCatalog({Record("A")});
    TBMPPage page(window.get(), Softs, disc.Opened());

    // Without a back cover there is no gap to add: 70 + 10 = 80.
    EXPECT_EQ(page.Panel()->height(), 80);
    EXPECT_EQ(PageHeight(page), 120);
    const QImage face = Face(page);
    EXPECT_TRUE(TextInkBounds(face, QRect(0, 51, 400, face.height() - 51)).isEmpty());
}

TEST_F(BMPPage, CoversAreCentredAndCutAtBothSides)
{
    WriteCover("W.JPG", {301, 40}, FrontColor);
    WriteCover("X.JPG", {420, 40}, BackColor);
    disc.LoadCatalog({Record("A", [](TRecordFields &f) {
        f.CoverFile = "W.JPG";
        f.BackCoverFile = "X.JPG";
    })});
    TBMPPage page(window.get(), Softs, disc.Opened());

    const QImage face = Face(page);
    // (400 - 301) / 2 is 49.5, cut to 49, so the odd pixel goes to the right side: the cover fills
    // x 49 to 349.
    EXPECT_EQ(face.pixelColor(48, 80), QColor(Qt::white));
    EXPECT_TRUE(NearColor(face.pixelColor(49, 80), FrontColor));
    EXPECT_TRUE(NearColor(face.pixelColor(349, 80), FrontColor));
    EXPECT_EQ(face.pixelColor(350, 80), QColor(Qt::white));
    // The back cover starts at x -10.
    EXPECT_TRUE(NearColor(face.pixelColor(0, 150), BackColor));
    EXPECT_TRUE(NearColor(face.pixelColor(399, 150), BackColor));
    // The cover ends at x 410, so its icon starts at 378 and the panel's edge at 400 leaves 22 of
    // its 32 columns. Its top is 70 + 40 + 30 + 40 - 32 = 148.
    EXPECT_TRUE(ShowsIcon(face, DM->ImageSigil.Image(0).copy(0, 0, 22, 32), {378, 148}));
}

TEST_F(BMPPage, UndecodableCoverIsReportedAndTheOtherShown)
{
    disc.WritePicture("BAD.JPG", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    WriteCover("B.JPG", {300, 150}, BackColor);
    disc.LoadCatalog({Record("A"), Record("B", [](TRecordFields &f) {
                          f.CoverFile = "BAD.JPG";
                          f.BackCoverFile = "B.JPG";
                      })});
    TBMPPage page(window.get(), Softs, disc.Opened());
    WriteCover("F.JPG", {300, 200}, FrontColor);

    try {
        page.LoadSoft(1);
        FAIL() << "the broken cover raised nothing";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("BAD.JPG"), std::string::npos) << error.what();
    }
    // The exception comes after the work is done: the back cover is loaded and the panel laid out
    // as if the front one were missing.
    EXPECT_TRUE(page.Panel()->FrontPicture.isNull());
    EXPECT_EQ(page.Panel()->BackPicture.size(), QSize(300, 150));
    EXPECT_EQ(page.Panel()->height(), 260);
    EXPECT_EQ(PageHeight(page), 300);
}

TEST_F(BMPPage, ConstructionReportsABrokenFirstTitle)
{
    disc.WritePicture("BAD.JPG", {0xff, 0xd8, 0xff});
    disc.LoadCatalog({Record("A", [](TRecordFields &f) { f.BackCoverFile = "BAD.JPG"; })});
    TBMPPage page(window.get(), Softs, disc.Opened());

    // The constructor passes the failure to the report sink and still yields a usable page, where
    // LoadSoft throws to its caller.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.front().contains(QStringLiteral("BAD.JPG"))) << reported.front().toStdString();
    EXPECT_EQ(page.Panel()->height(), 80);
}

TEST_F(BMPPage, PanelIsCentredRightOfTheStrip)
{
    disc.LoadCatalog({Record("A")});
    TBMPPage page(window.get(), Softs, disc.Opened());
    ExpectPanelCentredRightOfTheStrip(*window, page, 0);
}

TEST_F(BMPPage, GameInfoLabelLeadsBackToTheDetailPage)
{
    disc.LoadCatalog({Record("A")});
    TBMPPage page(window.get(), Softs, disc.Opened());
    window->show();
    TExLabel *label = page.Panel()->GameInfoLabel();
    EXPECT_EQ(label->pos(), QPoint(0, 15));
    EXPECT_EQ(label->Caption(), QStringLiteral("ゲーム情報へ戻る"));

    QTest::mouseClick(label, Qt::LeftButton);  // unassigned: nothing happens

    QObject *sender = nullptr;
    page.OnBackToDetail = [&](QObject *s) { sender = s; };
    QTest::mouseClick(label, Qt::LeftButton);
    // The handler is given the page, not the label that was clicked.
    EXPECT_EQ(sender, &page);
}

// A title whose record cannot be read again (the catalog file shrank) is
// an error before anything changes: the covers shown stay.
TEST_F(BMPPage, ATitleThatCannotBeReadAgainLeavesTheCoversShown)
{
    WriteCover("F.JPG", {300, 200}, FrontColor);
    const std::filesystem::path file = disc.Root() / "DBFile";
    WriteCatalogFile(file, {Record("A", [](TRecordFields &f) { f.CoverFile = "F.JPG"; }), Record("B")});
    Softs.LoadFromFile(file.string());
    TBMPPage page(window.get(), Softs, disc.Opened());
    // The file is cut after construction, which needs the first record to put its cover on show.
    std::filesystem::resize_file(file, 1508);

    EXPECT_THROW(page.LoadSoft(1), TUserError);
    EXPECT_EQ(page.Panel()->FrontPicture.size(), QSize(300, 200));
    // Still the first title's height, 70 + 200 + 10, with no gap as it has no back cover.
    EXPECT_EQ(page.Panel()->height(), 280);
    EXPECT_TRUE(reported.isEmpty());
}

}  // namespace
