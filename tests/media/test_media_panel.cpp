// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaDisc.h"

#include "catalog/SoftUnit.h"
#include "pages/MediaPanelUnit.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/OpenDisc.h"
#include "toolkit/DMUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Replaces the catalog with one title per media list, every other field empty.
void LoadCatalog(const std::vector<std::string> &mediaLists)
{
    // The list is stored as a length byte with the text after it. A list may therefore have at
    // most 255 bytes and must fit between this offset and the record's end: replace() would
    // lengthen the record for a longer one, and the records after it would no longer start at
    // multiples of RecordSize.
    constexpr size_t MediaFilesOffset = 1056;
    std::string bytes;
    for (const std::string &media : mediaLists) {
        std::string record(TSoft::RecordSize, '\0');
        record[MediaFilesOffset] = static_cast<char>(media.size());
        record.replace(MediaFilesOffset + 1, media.size(), media);
        bytes += record;
    }
    std::istringstream stream(bytes);
    Softs.LoadFromStream(stream);
}

// The panel's face as the film frame alone paints it.
QImage FilmFace(int width)
{
    // The centring test converts its grab to this same format, so that whole images can be
    // compared.
    QImage face(width, 192, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::white);
    QPainter canvas(&face);
    DM->ImageMediaPanel.Draw(canvas, (width - 342) / 2, 0, 0);
    return face;
}

class MediaPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorReportSink([this](const QString &message) { errors.push_back(message); });
        panel = std::make_unique<TMediaPanel>(nullptr, Softs, OpenDisc(MediaDiscRoot()));
        panel->resize(400, 192);
        panel->MediaPath = ".\\avi\\";
        panel->show();
    }

    void TearDown() override
    {
        // The panel goes while the sink still stands, so an error reported during its destruction
        // is still collected. The sink captures this fixture and must be replaced before the
        // fixture is gone.
        panel.reset();
        SetErrorReportSink({});
    }

    // Title 0: the two movies, the picture, a missing file, a file libmpv
    // cannot play and a name outside the media folder; title 1: one movie.
    static void LoadPlayableTitles()
    {
        LoadCatalog({ClipName(TClip::Cinepak) + "\r\n" + ClipName(TClip::MSVideo1) + "\r\n" + ClipName(TClip::Picture)
                         + "\r\nNONE.AVI\r\n" + ClipName(TClip::Unplayable) + "\r\n..\\DBFile",
                     ClipName(TClip::MSVideo1)});
    }

    // A missing button makes at() throw, which fails the test instead of reading past the list.
    TPlayButton *Button(int i) const { return panel->Buttons().at(static_cast<size_t>(i)); }
    void Click(int i) const { QTest::mouseClick(Button(i), Qt::LeftButton); }
    int DownButtons() const
    {
        int down = 0;
        for (const TPlayButton *button : panel->Buttons())
            down += button->Down() ? 1 : 0;
        return down;
    }
    // The panel's pixel where the video starts is the film frame's own.
    bool FilmAtVideoCorner() const
    {
        return panel->grab().toImage().pixel(80, 6) == FilmFace(panel->width()).pixel(80, 6);
    }
    // Video is recognised by one pixel that no longer matches the film frame, so a clip used with
    // this must differ from the film in its top left corner.
    bool WaitForVideo() const
    {
        return WaitUntil([this] { return !FilmAtVideoCorner(); });
    }

    std::unique_ptr<TMediaPanel> panel;
    std::vector<QString> errors;
};

// The image base is 0 up to the digit 9, 4 above it, and 8 for a name ending in .bmp in either
// case. The colon is the first character after 9, so it marks the border. The byte 0x83 must
// compare as unsigned: as a negative char it would fall below 9 and give 0. BMP without its dot is
// no picture and gives 4.
TEST_F(MediaPanelTest, ButtonKindsFollowTheFileNames)
{
    struct TCase {
        std::string Name;
        int ImageBase;
    } const cases[] = {
        {"1A.AVI", 0}, {"9.AVI", 0},        {".AVI", 0},    // first byte not above the digit 9
        {"A.AVI", 4},  {"a.avi", 4},        {":x.AVI", 4},  // first byte above it
        {"_X.AVI", 4}, {"\x83\x80.AVI", 4}, {"AB", 4},      // a lead byte; a name shorter than four
        {"A.bmp", 8},  {"1.BMP", 8},        {".BMP", 8},    // the picture rule wins
        {"BMP", 4},
    };
    std::string media;
    for (const TCase &c : cases)
        media += c.Name + "\r\n";
    LoadCatalog({media});
    panel->SetSoft(0);

    ASSERT_EQ(panel->Buttons().size(), std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_EQ(Button(i)->ImageBase, cases[i].ImageBase);
        EXPECT_EQ(Button(i)->Tag, i);
        EXPECT_EQ(panel->MediaList().at(static_cast<size_t>(i)), ".\\avi\\" + cases[i].Name);
    }
}

// Seven buttons still fit in steps of 25: the last starts at 25 * 6 + 10 = 160 and ends at 180,
// within the panel's 192. An eighth would start at 185 and run over, so from eight on the step is
// 20. The left edge is the panel's width less the button's, 400 - 60 = 340.
TEST_F(MediaPanelTest, ButtonsStackAtTheRightEdgeInStepsOf25Or20)
{
    struct TCase {
        int Count;
        int Step;
    } const cases[] = {{1, 25}, {7, 25}, {8, 20}, {10, 20}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Count);
        std::string media;
        for (int i = 0; i < c.Count; ++i)
            media += "M" + std::to_string(i) + ".AVI\n";
        LoadCatalog({media});
        panel->SetSoft(0);
        ASSERT_EQ(static_cast<int>(panel->Buttons().size()), c.Count);
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(Button(i)->geometry(), QRect(340, c.Step * i + 10, 60, 20)) << i;
    }
}

TEST_F(MediaPanelTest, LinesEndAtCrLfOrBothAndBlankLinesGetNoButton)
{
    // Title 0 is shown first, so the two titles without a file also prove that the old buttons and
    // list are cleared.
    LoadCatalog({"A.AVI\rB.AVI\nC.AVI\r\n\r\n\nD.BMP\r\n", "", "\r\n"});
    panel->SetSoft(0);
    EXPECT_EQ(panel->MediaList(),
              (std::vector<std::string>{".\\avi\\A.AVI", ".\\avi\\B.AVI", ".\\avi\\C.AVI", ".\\avi\\D.BMP"}));
    // The fourth file sits in the fourth place, 25 * 3 + 10 = 85: the blank lines before it take
    // up no room.
    EXPECT_EQ(Button(3)->geometry().top(), 85);
    for (int title : {1, 2}) {
        panel->SetSoft(title);
        EXPECT_TRUE(panel->Buttons().empty()) << title;
        EXPECT_TRUE(panel->MediaList().empty()) << title;
    }
}

TEST_F(MediaPanelTest, TitleOutsideTheCatalogChangesNothing)
{
    LoadCatalog({"A.AVI", "B.AVI\r\nC.BMP"});
    panel->SetSoft(1);
    const std::vector<TPlayButton *> buttons = panel->Buttons();
    const std::vector<std::string> media = panel->MediaList();
    // Softs.Count() is 2 here, the first index past the end. The button pointers are compared, so
    // rebuilding equal buttons would fail too.
    for (int index : {-1, Softs.Count()}) {
        panel->SetSoft(index);
        EXPECT_EQ(panel->Buttons(), buttons) << index;
        EXPECT_EQ(panel->MediaList(), media) << index;
    }
}

TEST_F(MediaPanelTest, FilmFrameIsCentredByTruncatingDivision)
{
    // (400 - 342) div 2 = 29; 401 gives 29 too; 341 gives 0 (-1 div 2).
    for (int width : {400, 401, 342, 341, 500}) {
        SCOPED_TRACE(width);
        panel->resize(width, 192);
        // No title was set, so no button covers the face and the whole grab can be compared.
        EXPECT_EQ(panel->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), FilmFace(width));
    }
}

TEST_F(MediaPanelTest, ClickPlaysInTheFilmFrameAndTheEndRaisesEveryButton)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    Click(0);
    EXPECT_TRUE(Button(0)->Down());
    // Checked before any event is processed: the click itself opens the file and starts the play.
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Playing);
    EXPECT_EQ(panel->Player()->FileName, panel->MediaList()[0]);
    ASSERT_TRUE(WaitForVideo());

    // Nobody clicks again, so only the end of the clip can raise the button.
    ASSERT_TRUE(WaitUntil([this] { return DownButtons() == 0; }));
    EXPECT_TRUE(FilmAtVideoCorner());
    // The file stays open until the next click, title or page.
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Stopped);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPanelTest, SecondClickOnThePlayingButtonStopsIt)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    Click(0);
    ASSERT_TRUE(WaitForVideo());
    Click(0);
    EXPECT_EQ(DownButtons(), 0);
    // A click closes the file, while a clip that runs out leaves the player Stopped with its file
    // open.
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);
    EXPECT_TRUE(FilmAtVideoCorner());
}

TEST_F(MediaPanelTest, StopPlayingActsAsASecondClickOnThePressedButton)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    panel->StopPlaying();  // nothing pressed: nothing happens
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);

    Click(1);
    ASSERT_TRUE(WaitForVideo());
    panel->StopPlaying();
    EXPECT_EQ(DownButtons(), 0);
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);
    EXPECT_TRUE(FilmAtVideoCorner());
}

// Each tag reads as what it plays, numbered within its kind, its file as
// its description.
TEST_F(MediaPanelTest, ReadersHearTheTagsWordNumberAndFile)
{
    // CM files stand on both sides of the Demo, so 02.AVI must be CM 2 although it is third in the
    // list.
    LoadCatalog({"01.AVI\r\nOP.AVI\r\n02.AVI\r\nSHOT.BMP"});
    panel->SetSoft(0);
    const QString names[] = {QStringLiteral("CM 1を再生"), QStringLiteral("Demo 1を再生"), QStringLiteral("CM 2を再生"),
                             QStringLiteral("Graph 1を再生")};
    const QString files[] = {QStringLiteral("01.AVI"), QStringLiteral("OP.AVI"), QStringLiteral("02.AVI"),
                             QStringLiteral("SHOT.BMP")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Button(i)->accessibleName(), names[i]);
        EXPECT_EQ(Button(i)->accessibleDescription(), files[i]);
    }
}

TEST_F(MediaPanelTest, ClickOnAnotherButtonSwitchesToItsFile)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    Click(0);
    ASSERT_TRUE(WaitForVideo());
    Click(1);
    EXPECT_FALSE(Button(0)->Down());
    EXPECT_TRUE(Button(1)->Down());
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Playing);
    EXPECT_EQ(panel->Player()->FileName, panel->MediaList()[1]);
    // The second clip runs to its own end; an error left by the interrupted first one would show
    // in the next check.
    ASSERT_TRUE(WaitUntil([this] { return DownButtons() == 0; }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPanelTest, PictureShowsInTheFrameUntilItsButtonIsClickedAgain)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    // Button 2 is the picture. It has no end that would raise the button, so the test has to click
    // again.
    Click(2);
    ASSERT_TRUE(WaitForVideo());
    EXPECT_TRUE(Button(2)->Down());
    Click(2);
    EXPECT_EQ(DownButtons(), 0);
    EXPECT_TRUE(FilmAtVideoCorner());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPanelTest, FileThatCannotBePlayedReportsAndLeavesNoButtonDown)
{
    struct TCase {
        int Button;
        std::string Named;
        bool AtOnce;  // refused by the open, before libmpv sees it
    } const cases[] = {
        {3, "avi/NONE.AVI", true},
        {5, "avi/../DBFile", true},
        {4, ClipName(TClip::Unplayable), false},
    };
    LoadPlayableTitles();
    panel->SetSoft(0);
    // Each round starts with a movie playing, so the failing click must also stop that movie and
    // raise its button. The errors are cleared first, which makes the count of one hold for each
    // round.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Named);
        errors.clear();
        Click(0);
        ASSERT_TRUE(WaitForVideo());
        Click(c.Button);
        EXPECT_FALSE(Button(0)->Down());
        // A missing or outside name is reported within the click, before any event is processed.
        // The unplayable file opens without complaint and fails only when libmpv loads it, so its
        // error has to be waited for.
        if (c.AtOnce) {
            EXPECT_EQ(errors.size(), 1u);
        }
        ASSERT_TRUE(WaitUntil([this] { return !errors.empty() && DownButtons() == 0; }));
        // Counted again after the wait, so a second report of the same failure would be noticed.
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(QString::fromStdString(c.Named))) << errors[0].toStdString();
        EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);
        EXPECT_TRUE(FilmAtVideoCorner());
    }
}

TEST_F(MediaPanelTest, TitleChangeAndCloseStopThePlayer)
{
    LoadPlayableTitles();
    panel->SetSoft(0);
    Click(0);
    ASSERT_TRUE(WaitForVideo());
    // Changing the title in mid-play closes the file and replaces the six buttons with the single
    // one of title 1, which starts raised.
    panel->SetSoft(1);
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);
    EXPECT_EQ(panel->Buttons().size(), 1u);
    EXPECT_EQ(DownButtons(), 0);
    EXPECT_TRUE(FilmAtVideoCorner());

    Click(0);
    ASSERT_TRUE(WaitForVideo());
    // This goes past the panel to the player itself, which sends no end-of-play notice for a close
    // that was asked for.
    panel->Player()->Close();
    EXPECT_EQ(panel->Player()->Mode(), TMediaMode::Closed);
    EXPECT_TRUE(FilmAtVideoCorner());
    // Closing leaves the buttons alone.
    EXPECT_TRUE(Button(0)->Down());
}

}  // namespace
