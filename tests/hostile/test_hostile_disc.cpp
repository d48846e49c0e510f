// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Hostile discs driven through the main window: every title is listed,
// opened, stepped through, its package page asked for and every play tag
// clicked, then searched for by a keyword from its title. Nothing may crash
// or hang, every failure reaches the error report naming its file, and the
// program keeps working afterwards.

#include "MainWindowDriver.h"
#include "tests/support/TestDisc.h"

#include "catalog/Formatting.h"
#include "catalog/SoftUnit.h"
#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "platform/Disc.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "shell/CatalogLoading.h"
#include "shell/MainFormUnit.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/MediaClips.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TestChd.h"
#include "tests/support/TestImage.h"
#include "tests/support/TrackImages.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAction>
#include <QStringList>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <span>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What becomes of a file named by the catalog.
enum class TOutcome {
    Works,   // shown or played
    Fails,   // an error naming it reaches the report
    Either,  // cut short: shown in part, or an error naming it
    Absent,  // not on the disc or outside its folder: a picture is left out
             // silently, a media file is an error naming it
};

struct TPictureFile {
    TOutcome AsBitmap;  // as a title picture
    TOutcome AsJpeg;    // as a cover
};

constexpr uintmax_t SparseSize = uintmax_t(40) << 30;  // far beyond the machine's memory

std::string Sjis(const char8_t *utf8)
{
    const std::optional<std::string> bytes = QStringToCp932(QString::fromUtf8(reinterpret_cast<const char *>(utf8)));
    if (!bytes)
        throw std::invalid_argument("no CP932 form");
    return *bytes;
}

// Repeats the CP932 text up to exactly `size` bytes (a double-byte character
// may be cut in half at the end).
std::string FillTo(const std::string &prefix, const std::string &unit, size_t size)
{
    std::string text = prefix;
    while (text.size() < size)
        text += unit;
    return text.substr(0, size);
}

// A keyword a user could type from the title as shown: its first characters,
// up to one that did not decode or a control character.
QString KeywordOf(const std::string &title)
{
    const QString shown = Cp932ToQString(title);
    const auto end = std::find_if(shown.begin(), shown.end(),
                                  [](QChar c) { return c == QChar::ReplacementCharacter || c.unicode() < 32; });
    return QString(shown.begin(), end - shown.begin()).left(12).trimmed();
}

// A title a search with untouched criteria can find: the price and the year
// inside the search page's widest ranges.
bool Findable(const TSoft &soft)
{
    const int32_t year = ReleaseYear(soft.ReleaseDate);
    return soft.Price >= 0 && soft.Price <= 99999 && year >= 0 && year <= 9999;
}

// A title of platform and genre 1 at 1000 yen naming the pictures and media
// files given.
TSoft PlainTitle(const std::string &title, const std::string &picture, const std::string &cover,
                 const std::string &backCover, const std::string &media)
{
    TSoft soft;
    soft.Title = title;
    soft.Platform = 1;
    soft.Genre = 1;
    soft.Price = 1000;
    soft.TitlePictureFile = picture;
    soft.CoverFile = cover;
    soft.BackCoverFile = backCover;
    soft.MediaFiles = media;
    return soft;
}

class HostileDiscTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TMediaPlayer::SetNullAudio(true); }

    void TearDown() override
    {
        program.reset();
        EXPECT_EQ(log.StrayModalWindows(), std::vector<QString>{});
    }

    // Starts the program on the disc, as it starts from the disc's root.
    void Open(const TTestDisc &testDisc)
    {
        program = std::make_unique<TProgram>(testDisc.Root());
        // The detail and package pages' construction show title 0.
        CheckErrors(log.TakeNew(), {TitlePicture(0), CoverFile(0), BackCoverFile(0)});
    }

    void AddPicture(const TTestDisc &testDisc, const std::string &name, const TBytes &bytes, TPictureFile outcome)
    {
        testDisc.WritePicture(name, bytes);
        pictures[name] = outcome;
    }

    void AddMedia(const TTestDisc &testDisc, const std::string &name, const TBytes &bytes, TOutcome outcome)
    {
        testDisc.WriteMedia(name, bytes);
        media[name] = outcome;
    }

    using TNamedFile = std::pair<std::string, TOutcome>;

    TNamedFile TitlePicture(int titleIndex) const
    {
        const std::string &name = Softs.Items(titleIndex).TitlePictureFile;
        const auto found = pictures.find(name);
        return {name, found == pictures.end() ? TOutcome::Absent : found->second.AsBitmap};
    }
    TNamedFile Cover(const std::string &name) const
    {
        const auto found = pictures.find(name);
        return {name, found == pictures.end() ? TOutcome::Absent : found->second.AsJpeg};
    }
    TNamedFile CoverFile(int titleIndex) const { return Cover(Softs.Items(titleIndex).CoverFile); }
    TNamedFile BackCoverFile(int titleIndex) const { return Cover(Softs.Items(titleIndex).BackCoverFile); }
    TNamedFile MediaFile(const std::string &name) const
    {
        const auto found = media.find(name);
        return {name, found == media.end() ? TOutcome::Absent : found->second};
    }

    // The errors of one step against the files it touched: every message
    // (a report's text, and its reason below; one report may hold several
    // texts, a blank line apart, and their reasons on one line) names one
    // that may fail, as the disc names it, and each that must fail is named.
    static void CheckErrors(const std::vector<QString> &errors, const std::vector<TNamedFile> &files)
    {
        QStringList messages;
        for (const QString &error : errors) {
            const qsizetype reason = error.lastIndexOf(QLatin1Char('\n'));
            EXPECT_GT(reason, 0) << "a text without its reason: " << error.toStdString();
            EXPECT_FALSE(error.mid(reason + 1).isEmpty()) << error.toStdString();
            messages += error.left(reason).split(QStringLiteral("\n\n"));
        }
        const auto shownName = [](const std::string &name) { return QString::fromStdString(DiscPathText(name)); };
        size_t mayFail = 0;
        for (const auto &[name, outcome] : files) {
            const QString shown = shownName(name);
            const bool named =
                std::any_of(messages.begin(), messages.end(), [&](const QString &m) { return m.contains(shown); });
            if (outcome == TOutcome::Fails) {
                EXPECT_TRUE(named) << "no error names " << shown.toStdString()
                                   << "; reported: " << messages.join(QStringLiteral(" | ")).toStdString();
            }
            mayFail += outcome == TOutcome::Fails || outcome == TOutcome::Either ? 1 : 0;
        }
        for (const QString &message : messages) {
            EXPECT_EQ(message.count(QLatin1Char('\n')), 0) << "not one text: " << message.toStdString();
            const bool namesOne = std::any_of(files.begin(), files.end(), [&](const TNamedFile &f) {
                return f.second != TOutcome::Works && f.second != TOutcome::Absent
                       && message.contains(shownName(f.first));
            });
            EXPECT_TRUE(namesOne) << "unexpected error: " << message.toStdString();
        }
        EXPECT_LE(static_cast<size_t>(messages.size()), mayFail) << messages.join(QStringLiteral(" | ")).toStdString();
    }

    // The detail page has just shown a title: its picture.
    void CheckShownTitle()
    {
        const int shown = program->ShownTitle();
        SCOPED_TRACE("title " + std::to_string(shown));
        CheckErrors(log.TakeNew(), {TitlePicture(shown)});
        const TOutcome outcome = TitlePicture(shown).second;
        const bool hasPicture = !program->Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull();
        if (outcome == TOutcome::Works) {
            EXPECT_TRUE(hasPicture);
        } else if (outcome != TOutcome::Either) {
            EXPECT_FALSE(hasPicture);
        }
    }

    // Previous or next title of the list the detail page steps through.
    void StepTitle(bool forward)
    {
        const std::vector<int> listed = program->ListedTitles();
        const auto at = std::find(listed.begin(), listed.end(), program->ShownTitle());
        ASSERT_NE(at, listed.end());
        int expected = *at;
        if (forward && at + 1 != listed.end())
            expected = *(at + 1);
        if (!forward && at != listed.begin())
            expected = *(at - 1);
        const int before = *at;
        forward ? program->NextTitle() : program->PrevTitle();
        EXPECT_EQ(program->ShownTitle(), expected);
        program->Form().repaint();
        if (expected != before)
            CheckShownTitle();
        EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
    }

    // Next from the detail page loads the covers and shows the package page,
    // or reports the covers that do not decode and stays.
    void VisitPackage()
    {
        const int titleIndex = program->ShownTitle();
        SCOPED_TRACE("covers of title " + std::to_string(titleIndex));
        program->NextPage();
        const std::vector<QString> errors = log.TakeNew();
        CheckErrors(errors, {CoverFile(titleIndex), BackCoverFile(titleIndex)});
        if (!errors.empty()) {
            EXPECT_EQ(program->Probe().PageIndex(), 3);
            return;
        }
        ASSERT_EQ(program->Probe().PageIndex(), 4);
        program->Form().repaint();
        const TBMPPanel &panel = *program->Probe().BMPPage()->Panel();
        for (const auto &[cover, picture] : {std::pair{CoverFile(titleIndex), &panel.FrontPicture},
                                             std::pair{BackCoverFile(titleIndex), &panel.BackPicture}}) {
            if (cover.second == TOutcome::Works) {
                EXPECT_FALSE(picture->isNull()) << cover.first;
            } else if (cover.second == TOutcome::Absent) {
                EXPECT_TRUE(picture->isNull()) << cover.first;
            }
        }
        program->PrevPage();
        EXPECT_EQ(program->Probe().PageIndex(), 3);
    }

    // Every play tag of the title in turn, then the one still down again.
    void ClickEveryPlayTag()
    {
        const std::vector<std::string> lines = MediaFileNames(Softs.Items(program->ShownTitle()).MediaFiles);
        TMediaPlayer &player = *program->Media().Player();
        ASSERT_EQ(program->Media().Buttons().size(), lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            const TNamedFile file = MediaFile(lines[k]);
            SCOPED_TRACE("play tag " + std::to_string(k) + ": " + Cp932ToQString(file.first).toStdString());
            const size_t before = log.Messages().size();
            const auto reported = [&] { return log.Messages().size() > before; };
            program->Click(&program->PlayButton(static_cast<int>(k)));
            switch (file.second) {
            case TOutcome::Works:
                EXPECT_TRUE(program->PlayButton(static_cast<int>(k)).Down());
                EXPECT_EQ(player.Mode(), TMediaMode::Playing);
                EXPECT_FALSE(WaitUntil(reported, 100ms));
                break;
            case TOutcome::Fails:
            case TOutcome::Absent: EXPECT_TRUE(WaitUntil(reported)); break;
            case TOutcome::Either:
                EXPECT_TRUE(WaitUntil([&] { return reported() || player.Mode() != TMediaMode::Playing; }));
                break;
            }
            if (file.second != TOutcome::Works) {
                WaitUntil(reported, 50ms);  // a failure after a cut-short play
                if (reported()) {
                    EXPECT_EQ(program->DownButtons(), 0);
                    EXPECT_NE(player.Mode(), TMediaMode::Playing);
                }
                CheckErrors(log.TakeNew(),
                            {{file.first, file.second == TOutcome::Absent ? TOutcome::Fails : file.second}});
            } else {
                EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
            }
        }
        for (TPlayButton *button : program->Media().Buttons())
            if (button->Down())
                program->Click(button);
        EXPECT_EQ(program->DownButtons(), 0);
        EXPECT_NE(player.Mode(), TMediaMode::Playing);
        EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
    }

    // From the list page: the title's sheet, its package page, its play
    // tags, the titles before and after it, and back to the list.
    void VisitTitle(int titleIndex, bool everything)
    {
        SCOPED_TRACE("visiting title " + std::to_string(titleIndex));
        // Each page is painted with the title's texts, badges and pictures.
        program->Form().repaint();
        ASSERT_TRUE(program->Select(titleIndex));
        program->Form().repaint();
        CheckShownTitle();
        if (everything) {
            VisitPackage();
            ClickEveryPlayTag();
        }
        for (bool forward : {false, true, true, false})
            StepTitle(forward);
        program->BackToList();
        EXPECT_EQ(program->Probe().PageIndex(), 2);
        EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
    }

    void ExpectWholeCatalogListed() const
    {
        std::vector<int> listed = program->ListedTitles();
        std::sort(listed.begin(), listed.end());
        std::vector<int> all(static_cast<size_t>(Softs.Count()));
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(listed, all);
    }

    // Before the first search the list holds the whole catalog: every title
    // is visited from it, in each of the four orders. Then every title is
    // searched for.
    void BrowseEveryTitle()
    {
        program->NextPage();
        program->NextPage();
        ASSERT_EQ(program->Probe().PageIndex(), 2);
        ExpectWholeCatalogListed();
        for (int titleIndex = 0; titleIndex < Softs.Count(); ++titleIndex)
            VisitTitle(titleIndex, /*everything=*/true);

        for (QAction *sort :
             {program->Probe().N1(), program->Probe().N2(), program->Probe().N3(), program->Probe().N4()}) {
            SCOPED_TRACE(sort->text().toStdString());
            sort->trigger();
            ExpectWholeCatalogListed();
            for (int titleIndex = 0; titleIndex < Softs.Count(); ++titleIndex)
                VisitTitle(titleIndex, /*everything=*/false);
        }

        for (int titleIndex = 0; titleIndex < Softs.Count(); ++titleIndex) {
            const TSoft &soft = Softs.Items(titleIndex);
            const QString keyword = KeywordOf(soft.Title);
            SCOPED_TRACE("search for title " + std::to_string(titleIndex) + " by \"" + keyword.toStdString() + "\"");
            ASSERT_TRUE(program->Search(keyword));
            EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
            const std::vector<int> listed = program->ListedTitles();
            const bool found = std::find(listed.begin(), listed.end(), titleIndex) != listed.end();
            EXPECT_EQ(found, Findable(soft));
            if (found)
                VisitTitle(titleIndex, /*everything=*/false);
        }
    }

    TTestDisc disc;
    TErrorLog log;
    std::unique_ptr<TProgram> program;
    std::map<std::string, TPictureFile> pictures;
    std::map<std::string, TOutcome> media;
};

TEST_F(HostileDiscTest, EveryTitleOfAHostileDiscCanBeBrowsed)
{
    constexpr TPictureFile Bitmap{TOutcome::Works, TOutcome::Fails};
    constexpr TPictureFile Jpeg{TOutcome::Fails, TOutcome::Works};
    constexpr TPictureFile Broken{TOutcome::Fails, TOutcome::Fails};
    constexpr TPictureFile CutShort{TOutcome::Either, TOutcome::Either};
    constexpr TPictureFile OutOfReach{TOutcome::Absent, TOutcome::Absent};

    // Names that fill the 64- and 65-byte fields to the last byte.
    const std::string longPicture = FillTo("LONG", "A", 60) + ".BMP";
    const std::string longCover = FillTo("", "C", 60) + ".JPG";
    const std::string longBackCover = FillTo("", "B", 61) + ".JPG";
    const std::string leadByteName = "\x83\x83\x83\x83\x83";  // ャャ and a lone lead byte
    const std::string backslashTrail = "\x81\x5C"
                                       "X.JPG";  // ＼X.JPG: 0x5C as a second byte
    AddPicture(disc, longPicture, BitmapBytes(100, 80), Bitmap);
    AddPicture(disc, longCover, JpegBytes(300, 200), Jpeg);
    AddPicture(disc, longBackCover, JpegBytes(300, 150), Jpeg);
    AddPicture(disc, "GOOD.BMP", BitmapBytes(120, 90), Bitmap);
    AddPicture(disc, "GOOD.JPG", JpegBytes(300, 200), Jpeg);
    AddPicture(disc, "sub\\DEEP.BMP", BitmapBytes(64, 48), Bitmap);
    AddPicture(disc, leadByteName, BitmapBytes(40, 30), Bitmap);
    const auto writeScrambled = [&](const fs::path &relative, TBytes bytes) {
        ScrambleBytes(bytes);
        disc.WriteFile(relative, bytes);
    };
    // Written by its bytes: the 0x5C in it is no folder separator here.
    writeScrambled(fs::path("bmp") / backslashTrail, JpegBytes(200, 100));
    pictures[backslashTrail] = Jpeg;
    AddPicture(disc, "TRUNC.BMP", Truncated(BitmapBytes(120, 90), 0.4), CutShort);
    AddPicture(disc, "TRUNC.JPG", Truncated(JpegBytes(300, 200), 0.4), CutShort);
    AddPicture(disc, "TEXT.BMP", TBytes{'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, Broken);
    AddPicture(disc, "TEXT.JPG", TBytes(5000, 'x'), Broken);
    AddPicture(disc, "HUGE.BMP", BitmapClaiming(100000, 100000), Broken);
    AddPicture(disc, "HUGE.JPG", JpegClaiming(65535, 65535), Broken);  // a JPEG says at most 65535
    AddPicture(disc, "EMPTY.BMP", {}, Broken);
    AddPicture(disc, "SWAP.JPG", BitmapBytes(30, 20), Bitmap);  // a bitmap named as a cover
    disc.WriteSparseFile("bmp/SPARSE.JPG", SparseSize);
    pictures["SPARSE.JPG"] = Broken;
    // A link to a picture beside the folder, and a folder named as a picture.
    writeScrambled("OUTSIDE.BMP", BitmapBytes(20, 20));
    fs::create_symlink("../OUTSIDE.BMP", disc.Root() / "bmp/LINK.BMP");
    pictures["LINK.BMP"] = OutOfReach;
    fs::create_directories(disc.Root() / "bmp/DIR.BMP");
    pictures["DIR.BMP"] = Broken;
    // A FIFO read would wait for ever; a progressive JPEG of 40,000 scans
    // would keep the decoder busy for minutes.
    ASSERT_EQ(::mkfifo((disc.Root() / "bmp/FIFO.JPG").c_str(), 0600), 0);
    pictures["FIFO.JPG"] = Broken;
    AddPicture(disc, "BOMB.JPG", ScanBomb(1024, 40000), Broken);

    AddMedia(disc, "1.AVI", ClipBytes(TClipKind::Cinepak), TOutcome::Works);
    AddMedia(disc, "A.AVI", ClipBytes(TClipKind::MSVideo1), TOutcome::Works);
    AddMedia(disc, "P.BMP", ClipBytes(TClipKind::Picture), TOutcome::Works);
    AddMedia(disc, "S\\1.AVI", ClipBytes(TClipKind::Cinepak), TOutcome::Works);
    AddMedia(disc, "T.AVI", Truncated(ClipBytes(TClipKind::Cinepak), 0.4), TOutcome::Either);
    AddMedia(disc, "G.AVI", TBytes(3000, 'g'), TOutcome::Fails);
    AddMedia(disc, "E.AVI", {}, TOutcome::Fails);
    AddMedia(disc, "B.BMP", TBytes{'n', 'o', 'n', 'e'}, TOutcome::Fails);
    AddMedia(disc, "Z.AVI", TBytes(65536, 0), TOutcome::Fails);
    disc.WriteFile("OUTSIDE.AVI", ClipBytes(TClipKind::MSVideo1));
    fs::create_symlink("../OUTSIDE.AVI", disc.Root() / "avi/L.AVI");
    media["L.AVI"] = TOutcome::Fails;
    ASSERT_EQ(::mkfifo((disc.Root() / "avi/F.AVI").c_str(), 0600), 0);
    media["F.AVI"] = TOutcome::Fails;
    AddMedia(disc, "H.BMP", BitmapClaiming(16000, 16000), TOutcome::Fails);  // a kilobyte claiming 256 megapixels
    AddMedia(disc, "W.AVI", ClipBytes(TClipKind::Tall), TOutcome::Fails);    // 16,384 high, shown 256 times as wide
    // Forty tags: good clips, a picture, broken, empty and missing files,
    // and names that would leave the folder.
    const std::vector<std::string> mediaCycle = {"1.AVI", "A.AVI",    "P.BMP", "T.AVI", "G.AVI", "E.AVI",
                                                 "B.BMP", "S\\1.AVI", "Z.AVI", "L.AVI", "N.AVI", "..\\D",
                                                 "/D",    "\x83\x83", "F.AVI", "H.BMP", "W.AVI"};
    std::string fortyTags;
    for (size_t i = 0; i < 40; ++i)
        fortyTags += mediaCycle[i % mediaCycle.size()] + (i % 2 ? "\r" : "\n");

    std::vector<TRecordBytes> records;
    const auto add = [&](const TSoft &soft) { records.push_back(WriteRecord(soft)); };

    {  // Every length byte 255: the 64- and 65-byte fields are read to their end.
        TSoft soft;
        soft.Platform = 1;
        soft.Genre = 1;
        soft.Price = 4800;
        soft.ReleaseDate = 35000;
        TRecordBytes record = WriteRecord(soft);
        OverfillTextField(record, "Title", FillTo("HX00 ", Sjis(u8"長い題名"), 255));
        OverfillTextField(record, "GenreName", FillTo("", Sjis(u8"ジャンル"), 255));
        OverfillTextField(record, "RomInfo", FillTo("", Sjis(u8"ＲＯＭ"), 255));
        OverfillTextField(record, "Description", FillTo("", Sjis(u8"説明\\i\\a") + "\r", 252) + "\\x1");
        OverfillTextField(record, "MediaFiles", FillTo("", "M", 251) + ".AVI");
        OverfillTextField(record, "TitlePictureFile", longPicture);
        OverfillTextField(record, "CoverFile", longCover);
        OverfillTextField(record, "BackCoverFile", longBackCover);
        records.push_back(record);
    }
    {  // Texts of lead bytes.
        TSoft soft;
        soft.Title = "HX01 \x81\x82\x9F\xE0\xFC\xFC\x81";
        soft.Platform = 2;
        soft.Genre = 3;
        soft.GenreName = "\x81\x81\x81";
        soft.RomInfo = "\xFC\xFC\xFC\xFC\xFC";
        soft.Description = "\xE0\xE0\xE0\x9F";
        soft.MediaFiles = "\x83\x83\x83";
        soft.TitlePictureFile = leadByteName;
        soft.CoverFile = "\x9F\x9F\x9F";
        soft.BackCoverFile = backslashTrail;
        soft.Price = 100;
        add(soft);
    }
    {  // A title of lead bytes alone.
        TSoft soft;
        soft.Title = "\x81\x81\x81\x81\x81";
        soft.Platform = 2;
        soft.Genre = 2;
        soft.Price = 0;
        add(soft);
    }
    // Codes without a table entry, dates no calendar holds, prices at the
    // limits, descriptions that end inside an escape, broken pictures and
    // names that would leave the folder.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        int32_t Code;
        double Date;
        int32_t Price, PriceTax, PrevPrice, PrevPriceTax;
        std::string Description, TitlePicture, Cover, BackCover, Media;
    } oddities[] = {
        {-5, nan, INT32_MIN, 1, INT32_MAX, 1, Sjis(u8"末尾") + "\\", "TRUNC.BMP", "TRUNC.JPG", "TEXT.JPG", "1.AVI"},
        {0, infinity, INT32_MAX, INT32_MIN, INT32_MIN, 0, "\\x", "TEXT.BMP", "HUGE.JPG", "GOOD.JPG", ""},
        {8, -infinity, 0, 0, INT32_MIN, INT32_MAX, "\\x1", "HUGE.BMP", "EMPTY.BMP", "TRUNC.JPG", "G.AVI"},
        {14, -1e300, -1, -1, -1, -1, "\\x12", "EMPTY.BMP", "SWAP.JPG", "SPARSE.JPG", ""},
        {1000, 1e300, 99999, 1, INT32_MAX, 1, "\\x$F", "..\\bmp\\GOOD.BMP", "\\GOOD.JPG", "bmp\\..\\..\\DBFile", ""},
        {INT32_MIN, 5e-324, 1, INT32_MAX, 0, 0, "\\a\\i\\xZZZ\\x$$$\\", "/etc/passwd", "C:\\GOOD.JPG", "LINK.BMP", ""},
        {INT32_MAX, -0.0, 4800, 1, 5800, 1, "\\x255\r\\xABC\\", "LINK.BMP", "DIR.BMP", "../DBFile", "A.AVI"},
        {2, 30000, 100, 1, 0, 0, "", "DIR.BMP", "BOMB.JPG", "FIFO.JPG", "F.AVI\r\nH.BMP\r\nW.AVI"},
    };
    int number = 2;
    for (const auto &odd : oddities) {
        TSoft soft;
        soft.Title = "HX" + std::to_string(++number) + " " + Sjis(u8"奇妙な値");
        soft.Platform = odd.Code;
        soft.Genre = odd.Code;
        soft.GenreName = Sjis(u8"不明なジャンル");
        soft.ReleaseDate = odd.Date;
        soft.Price = odd.Price;
        soft.PriceTax = odd.PriceTax;
        soft.PrevPrice = odd.PrevPrice;
        soft.PrevPriceTax = odd.PrevPriceTax;
        soft.Description = odd.Description;
        soft.TitlePictureFile = odd.TitlePicture;
        soft.CoverFile = odd.Cover;
        soft.BackCoverFile = odd.BackCover;
        soft.MediaFiles = odd.Media;
        add(soft);
    }
    {  // Forty play tags.
        TSoft soft;
        soft.Title = "HX12 " + Sjis(u8"映像四十本");
        soft.Platform = 3;
        soft.Genre = 5;
        soft.ReleaseDate = 34000;
        soft.Price = 5800;
        soft.MediaFiles = fortyTags;
        soft.TitlePictureFile = "GOOD.BMP";
        soft.CoverFile = "GOOD.JPG";
        add(soft);
    }
    const int ordinary = static_cast<int>(records.size());
    {  // An ordinary title whose name runs over several lines.
        TSoft soft;
        soft.Title = "HX11 " + Sjis(u8"改行\r\n入りの\r\n題名");
        soft.Platform = 7;
        soft.Genre = 13;
        soft.ReleaseDate = 36000;
        soft.Price = 6800;
        soft.PriceTax = 1;
        soft.Description = Sjis(u8"一行目\r二行目\\a \\xABC");
        soft.MediaFiles = "1.AVI\r\nP.BMP";
        soft.TitlePictureFile = "sub\\DEEP.BMP";
        soft.CoverFile = "good.jpg";
        soft.BackCoverFile = "GOOD.JPG";
        add(soft);
        pictures["good.jpg"] = Jpeg;  // taken whatever its letter case
    }
    // A partial record at the end is ignored.
    disc.WriteCatalog(records, TBytes(700, 0xFF));

    Open(disc);
    ASSERT_EQ(Softs.Count(), static_cast<int>(records.size()));
    // The overfull fields were read up to their capacity, never past it.
    EXPECT_EQ(Softs.Items(0).TitlePictureFile, longPicture);
    EXPECT_EQ(Softs.Items(0).CoverFile, longCover);
    EXPECT_EQ(Softs.Items(0).BackCoverFile, longBackCover);

    BrowseEveryTitle();

    // Still usable: a normal search, its title, the package page, a movie.
    ASSERT_TRUE(program->Search(QStringLiteral("hx11")));
    EXPECT_EQ(program->ListedTitles(), std::vector<int>{ordinary});
    ASSERT_TRUE(program->Select(ordinary));
    EXPECT_FALSE(program->Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
    program->Click(&program->PlayButton(0));
    EXPECT_EQ(program->Media().Player()->Mode(), TMediaMode::Playing);
    program->NextPage();
    EXPECT_EQ(program->Probe().PageIndex(), 4);
    EXPECT_NE(program->Media().Player()->Mode(), TMediaMode::Playing);
    EXPECT_FALSE(program->Probe().BMPPage()->Panel()->FrontPicture.isNull());
    EXPECT_FALSE(program->Probe().BMPPage()->Panel()->BackPicture.isNull());
    program->PrevPage();
    EXPECT_EQ(program->Probe().PageIndex(), 3);
    EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
}

TEST_F(HostileDiscTest, ADiscWithoutPictureAndMediaFoldersNamesEveryMissingMediaFile)
{
    std::vector<TRecordBytes> records;
    const struct {
        const char *Title, *Picture, *Cover, *Media;
    } titles[] = {
        {"NB00", "GOOD.BMP", "GOOD.JPG", "1.AVI\r\nP.BMP\r\nA.AVI"},
        {"NB01", "sub\\DEEP.BMP", "", "..\\X.AVI\r\nS\\1.AVI"},
        {"NB02", "", "", ""},
    };
    for (const auto &title : titles)
        records.push_back(WriteRecord(PlainTitle(title.Title, title.Picture, title.Cover, title.Cover, title.Media)));
    disc.WriteCatalog(records);
    ASSERT_FALSE(fs::exists(disc.Root() / "bmp"));
    ASSERT_FALSE(fs::exists(disc.Root() / "avi"));

    Open(disc);
    BrowseEveryTitle();

    ASSERT_TRUE(program->Search(QStringLiteral("NB0")));
    EXPECT_EQ(program->ListedTitles(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(program->Select(2));
    program->NextPage();
    EXPECT_EQ(program->Probe().PageIndex(), 4);
    EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
}

TEST_F(HostileDiscTest, PictureAndMediaFoldersThatLeadOutOfTheDiscAreMissing)
{
    disc.WriteCatalog(
        {WriteRecord(PlainTitle("LINKED", "etc\\passwd", "etc\\passwd", "ETC\\HOSTNAME", "etc\\passwd"))});
    fs::create_symlink("/", disc.Root() / "bmp");
    fs::create_symlink("/", disc.Root() / "avi");

    Open(disc);  // no picture, and no error about one
    EXPECT_TRUE(program->Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
    BrowseEveryTitle();  // the media file is missing, and said so
}

TEST_F(HostileDiscTest, AnEmptyCatalogIsAnEmptyEncyclopedia)
{
    for (const TBytes &catalog : {TBytes{}, TBytes(TSoft::RecordSize - 1, 0x41)}) {
        SCOPED_TRACE(std::to_string(catalog.size()) + " bytes");
        TTestDisc empty;
        empty.WriteFile("DBFile", catalog);
        program = std::make_unique<TProgram>(empty.Root());
        EXPECT_EQ(Softs.Count(), 0);

        TMainForm &form = program->Form();
        const TMainFormProbe probe(form);
        const auto walk = [&](auto step) {
            for (int i = 0; i < 4; ++i) {
                step();
                form.repaint();
            }
        };
        walk([&] { program->NextPage(); });  // every page up to the package page
        EXPECT_EQ(probe.PageIndex(), 4);
        EXPECT_TRUE(probe.BMPPage()->Panel()->FrontPicture.isNull());
        walk([&] { program->PrevPage(); });
        EXPECT_EQ(probe.PageIndex(), 0);
        for (QAction *sort : {probe.N1(), probe.N2(), probe.N3(), probe.N4()})
            sort->trigger();
        for (const QString &keyword : {QString(), QStringLiteral("RPG")}) {
            ASSERT_TRUE(program->Search(keyword));
            EXPECT_TRUE(program->ListedTitles().empty());
        }
        program->NextPage();
        EXPECT_EQ(probe.PageIndex(), 3);
        program->PrevTitle();
        program->NextTitle();
        probe.DetailPage()->Panel()->TitlePicture()->OnClick(probe.DetailPage()->Panel()->TitlePicture());
        EXPECT_EQ(probe.PageIndex(), 4);
        program->PrevPage();
        program->BackToList();
        EXPECT_EQ(probe.PageIndex(), 2);
        form.repaint();
        EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
        program.reset();
    }
}

// The most memory the process has held, in KiB, for a check against the 300 MB
// a bad image may cost at most. AddressSanitizer keeps freed memory in
// quarantine and its shadow beside it: the resident size says nothing there.
int64_t PeakResidentKiB()
{
#ifdef SORVANTO_ADDRESS_SANITIZER
    return 0;
#else
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// Hostile disc images: each is told in the user's words where the program
// meets it, at the start or at the file it damages, with nothing crashing,
// hanging or taking much memory, and the program goes on.
class HostileImageTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { TMediaPlayer::SetNullAudio(true); }

    // One title with a picture, both covers and a movie.
    HostileImageTest()
    {
        disc.WriteCatalog({WriteRecord(PlainTitle("IMAGE", "T.BMP", "F.JPG", "B.JPG", "01CM.AVI"))});
        disc.WritePicture("T.BMP", BitmapBytes(100, 80));
        disc.WritePicture("F.JPG", JpegBytes(300, 200));
        disc.WritePicture("B.JPG", JpegBytes(300, 150));
        disc.WriteMedia("01CM.AVI", ClipBytes(TClipKind::Cinepak));
    }
    ~HostileImageTest() override { EXPECT_EQ(log.StrayModalWindows(), std::vector<QString>{}); }

    // The disc as an image of plain ISO names, its bytes to damage.
    std::vector<uint8_t> ImageBytes() const
    {
        WriteTestImage(disc.Root(), scratch / "clean.iso", {2, false, false, 0});
        return FileBytes(scratch / "clean.iso");
    }
    fs::path Write(const std::string &name, const std::vector<uint8_t> &bytes) const
    {
        WriteFileBytes(scratch / name, bytes);
        return scratch / name;
    }
    // The first line of the report, and that there was one report only.
    QString OnlyReport()
    {
        const std::vector<QString> reports = log.TakeNew();
        EXPECT_EQ(reports.size(), 1u) << testing::PrintToString(reports);
        return reports.empty() ? QString() : reports.front().section(QLatin1Char('\n'), 0, 0);
    }

    TTestDisc disc;
    TTempFolder scratch;
    TErrorLog log;
};

struct TStartCase {
    const char *Label;
    std::function<fs::path(HostileImageTest &test)> Make;  // returns what to open
    TMessage Message;
    std::function<QString(const fs::path &opened)> Named;  // the name the message gives
};

// Each case, in a scratch folder of its own, is no disc the program opens:
// it is told at once, in one report.
void ExpectEachToldAtTheStart(HostileImageTest &test, std::span<const TStartCase> cases)
{
    for (const TStartCase &c : cases) {
        SCOPED_TRACE(c.Label);
        for (const auto &entry : fs::directory_iterator(test.scratch.Path()))
            fs::remove(entry);
        const fs::path opened = c.Make(test);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadDisc(Softs, opened), nullptr);
        EXPECT_LT(std::chrono::steady_clock::now() - began, 5s);
        EXPECT_EQ(test.OnlyReport(), MessageText(c.Message, {c.Named(opened), FileKindText(TFileKind::Fifo)}));
    }
}

// Each of these is no disc the program can open: its start says why.
TEST_F(HostileImageTest, AnImageThatCannotBeOpenedIsToldAtTheStart)
{
    const auto itself = [](const fs::path &opened) { return QString::fromStdString(opened.string()); };
    const auto sheetData = [](const fs::path &opened) {
        return QString::fromStdString((opened.parent_path() / "disc.bin").string());
    };
    const auto cueOf = [](HostileImageTest &test, const std::string &mode, const std::string &more = {}) {
        WriteCueSheet(test.scratch / "disc.cue", "disc.bin", mode, more);
        return test.scratch / "disc.cue";
    };
    // The image with a field of the root folder's record (in the primary
    // volume descriptor, sector 16) set to `value`, both byte orders.
    const auto rootRecordWith = [](size_t field, uint32_t value) {
        return [field, value](HostileImageTest &test) {
            auto bytes = test.ImageBytes();
            PutBothEndian(bytes, 16 * 2048 + 156 + field, value);
            return test.Write("root.iso", bytes);
        };
    };
    // The image as a CHD that chdman makes, then damaged.
    const auto chdWith = [](std::function<void(std::vector<uint8_t> &)> damage) {
        return [damage](HostileImageTest &test) {
            MakeChd(test.Write("clean.iso", test.ImageBytes()), test.scratch / "clean.chd", "cdlz,cdzl");
            auto bytes = FileBytes(test.scratch / "clean.chd");
            damage(bytes);
            return test.Write("damaged.chd", bytes);
        };
    };
    const TStartCase cases[] = {
        {"cut before its volume",
         [](auto &test) {
             auto bytes = test.ImageBytes();
             bytes.resize(10 * 2048);
             return test.Write("cut.iso", bytes);
         },
         TMessage::DiscUnknownFormat, itself},
        {"cut inside the catalog",
         [](auto &test) {
             auto bytes = test.ImageBytes();
             const TRecordAt catalog = FindDirectoryRecord(bytes, RootFolderSector(bytes), "DBFILE.;1");
             bytes.resize(size_t{catalog.Sector} * 2048 + 100);
             return test.Write("cut.iso", bytes);
         },
         TMessage::CatalogBroken,
         [](const fs::path &opened) { return QString::fromStdString((opened / "DBFile").string()); }},
        {"root folder past the end", rootRecordWith(2, 0x7FFFFFF0), TMessage::DiscBroken, itself},
        {"root folder of 2 GB", rootRecordWith(10, 0x7FFFF800), TMessage::DiscBroken, itself},
        {"no disc at all", [](auto &test) { return test.Write("picture.iso", JpegBytes(300, 200)); },
         TMessage::DiscUnknownFormat, itself},
        {"40 GB of nothing",
         [](auto &test) {
             test.scratch.Write("empty.iso", std::string());
             fs::resize_file(test.scratch / "empty.iso", uintmax_t{40} << 30);
             return test.scratch / "empty.iso";
         },
         TMessage::DiscUnknownFormat, itself},
        {"a FIFO as the image",
         [](auto &test) {
             EXPECT_EQ(::mkfifo((test.scratch / "pipe.iso").c_str(), 0600), 0);
             return test.scratch / "pipe.iso";
         },
         TMessage::DiscNotRegular, itself},
        {"an image that is not there", [](auto &test) { return test.scratch / "none.iso"; }, TMessage::DiscMissing,
         itself},
        {"cue naming a file outside its folder",
         [](auto &test) {
             WriteCueSheet(test.scratch / "disc.cue", "../disc.bin", "MODE1/2048");
             return test.scratch / "disc.cue";
         },
         TMessage::DiscOutsideFolder, itself},
        {"cue naming a FIFO",
         [&](auto &test) {
             EXPECT_EQ(::mkfifo((test.scratch / "disc.bin").c_str(), 0600), 0);
             return cueOf(test, "MODE1/2048");
         },
         TMessage::DiscNotRegular, sheetData},
        {"cue without its .bin", [&](auto &test) { return cueOf(test, "MODE1/2048"); }, TMessage::DiscMissing,
         sheetData},
        {"an audio CD",
         [&](auto &test) {
             test.Write("disc.bin", std::vector<uint8_t>(2352 * 300, 0));
             WriteCueSheet(test.scratch / "disc.cue", "disc.bin", "AUDIO",
                           "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n");
             return test.scratch / "disc.cue";
         },
         TMessage::DiscNoDataTrack, itself},
        {"cue declaring MODE1 of MODE2 sectors",
         [&](auto &test) {
             WriteRawImage((test.Write("clean.iso", test.ImageBytes())), test.scratch / "disc.bin", RawMode2Sectors);
             return cueOf(test, "MODE1/2352");
         },
         TMessage::DiscWrongSectorMode, itself},
        {"cue declaring cooked sectors of raw ones",
         [&](auto &test) {
             WriteRawImage((test.Write("clean.iso", test.ImageBytes())), test.scratch / "disc.bin", RawMode1Sectors);
             return cueOf(test, "MODE1/2048");
         },
         TMessage::DiscWrongSectorMode, itself},
        {"cue of a mode not read",
         [&](auto &test) {
             test.Write("disc.bin", test.ImageBytes());
             return cueOf(test, "MODE2/2336");
         },
         TMessage::DiscUnsupportedMode, itself},
        {"cue that is no cue sheet", [&](auto &test) { return test.Write("disc.cue", JpegBytes(30, 20)); },
         TMessage::DiscUnknownFormat, itself},
        {"a CHD cut short", chdWith([](auto &bytes) { bytes.resize(bytes.size() - 20); }), TMessage::DiscBroken,
         itself},
        {"a CHD whose map fails its checksum", chdWith([](auto &bytes) {
             size_t map = 0;  // the header's offset of the map, big-endian
             for (int i = 40; i < 48; ++i)
                 map = map << 8 | bytes[i];
             bytes[map + 10] ^= 0x10;  // the map's checksum
         }),
         TMessage::DiscBroken, itself},
        {"a CHD of hunks of 2 GB", chdWith([](auto &bytes) { bytes[56] = 0x7F; }), TMessage::DiscBroken, itself},
        {"a CHD of an unknown codec", chdWith([](auto &bytes) { bytes[16] = 'x'; }), TMessage::DiscUnknownFormat,
         itself},
        {"a CHD whose copies of hunks go round a loop",
         [](auto &test) {
             WriteTestChd(test.scratch / "loop.chd", {{5, 1}, {5, 2}, {5, 0}});
             return test.scratch / "loop.chd";
         },
         TMessage::DiscBroken, itself},
    };
    ExpectEachToldAtTheStart(*this, cases);
    EXPECT_LT(PeakResidentKiB(), 300 * 1024);
}

// An archive of an image and a cue sheet with a line that cannot be read are
// told for what they are, the line by its number.
TEST_F(HostileImageTest, AnArchiveOrABadCueSheetLineIsToldForWhatItIs)
{
    WriteTestImage(disc.Root(), scratch / "disc.iso");
    RunImageTool({"zip", "-q", "-j", (scratch / "disc.zip").string(), (scratch / "disc.iso").string()});
    RunImageTool({"7z", "a", "-bd", (scratch / "disc.7z").string(), (scratch / "disc.iso").string()});
    const fs::path sheet = Write("disc.cue", {});
    scratch.Write("disc.cue", std::string("REM from a CD\nFILE \"disc.iso BINARY\nTRACK 01 MODE1/2048\n"));
    const struct {
        fs::path Opened;
        QString Expected;
    } cases[] = {
        {scratch / "disc.zip",
         MessageText(TMessage::DiscArchive, {QString::fromStdString((scratch / "disc.zip").string())})},
        {scratch / "disc.7z",
         MessageText(TMessage::DiscArchive, {QString::fromStdString((scratch / "disc.7z").string())})},
        {sheet, MessageText(TMessage::DiscCueSheetLine, {QString::fromStdString(sheet.string()), QStringLiteral("2")})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Opened);
        EXPECT_EQ(LoadDisc(Softs, c.Opened), nullptr);
        EXPECT_EQ(OnlyReport(), c.Expected);
    }
    // The words the user reads say it.
    EXPECT_TRUE(cases[0].Expected.contains(QStringLiteral("取り出してから開いてください")));
    EXPECT_TRUE(cases[2].Expected.contains(QStringLiteral("2 行目")));
}

// Damage inside the image is met at the file it damages: the program starts,
// says what cannot be shown or played, and every other file still works.
TEST_F(HostileImageTest, DamageInsideTheImageIsToldAtTheFileItDamages)
{
    const auto movieRecord = [](const std::vector<uint8_t> &bytes) {
        const TRecordAt avi = FindDirectoryRecord(bytes, RootFolderSector(bytes), "AVI");
        return FindDirectoryRecord(bytes, avi.Sector, "01CM.AVI;1");
    };
    struct TDamageCase {
        const char *Label;
        std::function<void(std::vector<uint8_t> &bytes)> Damage;
        bool Picture;  // the title picture fails, else the movie
        TMessage Message;
    } const cases[] = {
        {"a movie past the end", [&](auto &bytes) { PutBothEndian(bytes, movieRecord(bytes).Offset + 2, 0x7FFFFFF0); },
         false, TMessage::MediaBroken},
        {"a movie of 4 GB", [&](auto &bytes) { PutBothEndian(bytes, movieRecord(bytes).Offset + 10, 0xFFFFFFF0); },
         false, TMessage::MediaBroken},
        {"a media folder inside itself",
         [](auto &bytes) {
             const TRecordAt avi = FindDirectoryRecord(bytes, RootFolderSector(bytes), "AVI");
             PutBothEndian(bytes, avi.Offset + 2, RootFolderSector(bytes));
         },
         false, TMessage::MediaBroken},
        {"a picture folder full to its end, a record in its last 20 bytes",
         [](auto &bytes) {
             const TRecordAt bmp = FindDirectoryRecord(bytes, RootFolderSector(bytes), "BMP");
             FillFolderToItsEnd(bytes, bmp.Sector, 20);
         },
         true, TMessage::PictureBroken},
        {"a picture folder of 100,000 names",
         [](auto &bytes) {
             const TRecordAt bmp = FindDirectoryRecord(bytes, RootFolderSector(bytes), "BMP");
             const TRecordAt picture = FindDirectoryRecord(bytes, bmp.Sector, "T.BMP;1");
             std::vector<std::string> names;
             for (int i = 0; i < 100000; ++i)
                 names.push_back("F" + std::to_string(1000000 + i) + ".BMP;1");
             names.push_back("T.BMP;1");
             ReplaceFolderEntries(bytes, RootFolderSector(bytes), "BMP", names, picture.Sector, picture.Size);
         },
         true, TMessage::PictureBroken},
    };
    for (const TDamageCase &c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<uint8_t> bytes = ImageBytes();
        c.Damage(bytes);
        const fs::path image = Write("damaged.iso", bytes);
        const auto began = std::chrono::steady_clock::now();
        {
            TProgram program(image);
            ASSERT_EQ(Softs.Count(), 1);
            const QString pictureReport = log.TakeNew().empty() ? QString() : QStringLiteral("reported");
            const QString picture = QString::fromStdString(DiscFileName(TDiscFolder::Bitmaps, "T.BMP"));
            const QString movie = QString::fromStdString(DiscFileName(TDiscFolder::Media, "01CM.AVI"));
            // The start showed title 0 on the detail and package pages.
            EXPECT_EQ(pictureReport.isEmpty(), !c.Picture);
            ASSERT_TRUE(program.Search(QString()));
            ASSERT_TRUE(program.Select(0));
            if (c.Picture) {
                EXPECT_EQ(OnlyReport(), MessageText(c.Message, {picture}));
                EXPECT_TRUE(program.Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
            } else {
                EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
                EXPECT_FALSE(program.Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
            }
            program.Click(&program.PlayButton(0));
            if (!c.Picture) {
                ASSERT_TRUE(WaitUntil([&] { return !log.Messages().empty() && program.DownButtons() == 0; }));
                EXPECT_EQ(OnlyReport(), MessageText(c.Message, {movie}));
            } else {
                ASSERT_TRUE(WaitUntil([&] { return program.DownButtons() == 0; }, 20s));
                EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
            }
            // The catalog stays, and the covers of an undamaged folder show.
            program.NextPage();
            EXPECT_EQ(program.Probe().PageIndex(), c.Picture ? 3 : 4);
            log.TakeNew();
            ASSERT_TRUE(program.Search(QStringLiteral("IMAGE")));
            EXPECT_EQ(program.ListedTitles(), std::vector<int>{0});
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
        log.TakeNew();
    }
    EXPECT_LT(PeakResidentKiB(), 300 * 1024);
}

// The same disc as a CHD opens as the image does: the title, its picture
// and covers, and its movie played to its end, nothing reported.
TEST_F(HostileImageTest, ACompressedImageOpensAndPlaysItsMovie)
{
    MakeChd(Write("clean.iso", ImageBytes()), scratch / "disc.chd", "cdlz,cdzl,cdfl");
    TProgram program(scratch / "disc.chd");
    ASSERT_EQ(Softs.Count(), 1);
    ASSERT_TRUE(program.Search(QString()));
    ASSERT_TRUE(program.Select(0));
    EXPECT_FALSE(program.Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
    program.Click(&program.PlayButton(0));
    EXPECT_TRUE(WaitUntil([&] { return program.DownButtons() == 1; }));
    EXPECT_TRUE(WaitUntil([&] { return program.DownButtons() == 0; }, 20s));
    program.NextPage();
    EXPECT_EQ(program.Probe().PageIndex(), 4);
    EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
}

// A disc that goes away while the program runs: the next picture or movie
// says so, and the catalog in memory stays browsable.
class DiscGoneTest : public HostileImageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DiscGoneTest, TheNextReadSaysTheDiscWentAwayAndTheCatalogStays)
{
    const bool image = GetParam();
    fs::path opened = disc.Root();
    if (image) {
        WriteTestImage(disc.Root(), scratch / "disc.iso");
        opened = scratch / "disc.iso";
    }
    TProgram program(opened);
    EXPECT_EQ(log.TakeNew(), std::vector<QString>{});
    ASSERT_TRUE(program.Search(QString()));
    ASSERT_TRUE(program.Select(0));
    EXPECT_FALSE(program.Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
    EXPECT_EQ(log.TakeNew(), std::vector<QString>{});

    // Renamed as a folder is when its drive goes, removed as an image is.
    if (image)
        fs::remove(opened);
    else
        fs::rename(opened, scratch / "moved");

    program.BackToList();
    ASSERT_TRUE(program.Select(0));
    EXPECT_EQ(OnlyReport(), MessageText(TMessage::PictureDiscGone,
                                        {QString::fromStdString(DiscFileName(TDiscFolder::Bitmaps, "T.BMP"))}));
    EXPECT_TRUE(program.Probe().DetailPage()->Panel()->TitlePicture()->Bitmap().isNull());
    program.Click(&program.PlayButton(0));
    EXPECT_EQ(OnlyReport(), MessageText(TMessage::MediaDiscGone,
                                        {QString::fromStdString(DiscFileName(TDiscFolder::Media, "01CM.AVI"))}));
    EXPECT_EQ(program.DownButtons(), 0);
    program.NextPage();
    const std::vector<QString> covers = log.TakeNew();
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_TRUE(covers[0].startsWith(MessageText(TMessage::PictureDiscGone, {QStringLiteral("bmp/F.JPG")})));

    // The catalog in memory: searched, listed, its title's sheet shown.
    ASSERT_TRUE(program.Search(QStringLiteral("IMAGE")));
    EXPECT_EQ(program.ListedTitles(), std::vector<int>{0});
    for (QAction *sort : {program.Probe().N1(), program.Probe().N3()})
        sort->trigger();
    ASSERT_TRUE(program.Select(0));
    EXPECT_EQ(program.Probe().DetailPage()->SoftNo(), 0);
    log.TakeNew();
}

INSTANTIATE_TEST_SUITE_P(FolderAndImage, DiscGoneTest, ::testing::Bool(),
                         [](const auto &test) { return test.param ? "Image" : "Folder"; });

}  // namespace

// The descriptors of CD images (CloneCD, Alcohol, Nero, cdrdao) and UDF
// volumes damaged on purpose: cut short, pointing outside themselves or
// their files, into the sound of a CD-Extra disc, out of their folder. Each
// is told at the start, in the user's words, naming what was opened.
TEST_F(HostileImageTest, DamagedImageDescriptorsAreToldAtTheStart)
{
    const auto itself = [](const fs::path &opened) { return QString::fromStdString(opened.string()); };
    const auto track = [](HostileImageTest &test, uint64_t first = 0) {
        WriteTestImage(test.disc.Root(), test.scratch / "clean.iso", {2, false, false, 0});
        return TWrittenTrack{1, true, first,
                             0, 2352, RawSectors(FileBytes(test.scratch / "clean.iso"), RawMode1Sectors, first)};
    };
    const auto text = [](HostileImageTest &test, const std::string &name, const std::string &content) {
        test.scratch.Write(name, content);
        return test.scratch / name;
    };
    // The file's bytes with `count` bytes at `at` (from the end when
    // negative) replaced.
    const auto patched = [](const fs::path &file, std::ptrdiff_t at, const std::vector<uint8_t> &bytes) {
        std::vector<uint8_t> all = FileBytes(file);
        const size_t from = at < 0 ? all.size() - static_cast<size_t>(-at) : static_cast<size_t>(at);
        std::copy(bytes.begin(), bytes.end(), all.begin() + static_cast<std::ptrdiff_t>(from));
        WriteFileBytes(file, all);
        return file;
    };
    const auto nero = [&](HostileImageTest &test) {
        WriteNero(test.scratch / "disc.nrg", {track(test)}, true);
        return test.scratch / "disc.nrg";
    };
    // Where the Nero image's chunks begin, as its footer says.
    const auto chunks = [](const fs::path &file) {
        const std::vector<uint8_t> all = FileBytes(file);
        size_t at = 0;
        for (size_t i = all.size() - 8; i < all.size(); ++i)
            at = at << 8 | all[i];
        return static_cast<std::ptrdiff_t>(at);
    };
    // Where the Nero image's disc-at-once chunk begins.
    const auto daoChunk = [](const fs::path &file) {
        const std::vector<uint8_t> all = FileBytes(file);
        const std::string_view name = "DAOX";
        return std::search(all.begin(), all.end(), name.begin(), name.end()) - all.begin();
    };
    const auto alcohol = [&](HostileImageTest &test) {
        WriteAlcohol(test.scratch / "disc", {track(test)});
        return test.scratch / "disc.mds";
    };
    // An empty UDF volume of 4 MiB from mkudffs.
    constexpr std::ptrdiff_t udfBytes = 4 << 20;
    const auto udf = [](HostileImageTest &test) {
        const fs::path image = test.scratch / "udf.img";
        std::ofstream(image).close();
        fs::resize_file(image, udfBytes);
        RunTool("mkudffs -b 2048 '" + image.string() + "'");
        return image;
    };
    const TStartCase cases[] = {
        {"CloneCD without a lead-out",
         [&](auto &test) {
             return text(test, "disc.ccd",
                         "[CloneCD]\nVersion=3\n[Entry 0]\nSession=1\nPoint=0x01\nControl=0x04\nPLBA=0\n");
         },
         TMessage::DiscUnknownFormat, itself},
        {"CloneCD entry that is no number",
         [&](auto &test) { return text(test, "disc.ccd", "[CloneCD]\n[Entry 0]\nSession=1\nPoint=0x01\nPLBA=zero\n"); },
         TMessage::DiscUnknownFormat, itself},
        {"CloneCD image cut short",
         [&](auto &test) {
             WriteCloneCd(test.scratch / "disc", {track(test)});
             fs::resize_file(test.scratch / "disc.img", 10 * 2352);
             return test.scratch / "disc.ccd";
         },
         TMessage::DiscBroken, itself},
        {"CD-Extra volume pointing into the sound",
         [&](auto &test) {
             // A volume numbered from 0 placed in the second session.
             TWrittenTrack sound{1, false, 0, 0, 2352, std::vector<uint8_t>(675 * 2352, 0)};
             TWrittenTrack data = track(test, 12075);
             data.Session = 2;
             WriteCloneCd(test.scratch / "disc", {sound, data});
             return test.scratch / "disc.ccd";
         },
         TMessage::DiscBroken, itself},
        {"media descriptor cut short",
         [&](auto &test) {
             const fs::path mds = alcohol(test);
             fs::resize_file(mds, 100);
             return mds;
         },
         TMessage::DiscUnknownFormat, itself},
        {"media descriptor whose tracks are its header",
         [&](auto &test) {
             return patched(alcohol(test), 88 + 20, {0, 0, 0, 0});
         },
         TMessage::DiscUnknownFormat, itself},
        {"media descriptor of 65535 sessions",
         [&](auto &test) {
             return patched(alcohol(test), 20, {0xFF, 0xFF});
         },
         TMessage::DiscUnknownFormat, itself},
        {"media descriptor naming a data file outside its folder",
         [&](auto &test) {
             const fs::path mds = alcohol(test);
             return patched(mds, -6, {'.', '.', '/', 'x', 0, 0});
         },
         TMessage::DiscOutsideFolder, itself},
        {"Nero chunks past the end",
         [&](auto &test) {
             return patched(nero(test), -8, {0, 0, 0, 0x7F, 0, 0, 0, 0});
         },
         TMessage::DiscUnknownFormat, itself},
        {"Nero chunk longer than the chunks",
         [&](auto &test) {
             const fs::path file = nero(test);
             return patched(file, chunks(file) + 4, {0x7F, 0xFF, 0xFF, 0xFF});
         },
         TMessage::DiscUnknownFormat, itself},
        {"Nero track past its sectors",
         [&](auto &test) {
             const fs::path file = nero(test);
             // The track's end, the last offset of its entry.
             return patched(file, daoChunk(file) + 8 + 22 + 18 + 16, {0x7F, 0, 0, 0, 0, 0, 0, 0});
         },
         TMessage::DiscUnknownFormat, itself},
        {"Nero written track at once",
         [&](auto &test) {
             const fs::path file = nero(test);
             return patched(file, daoChunk(file), {'E', 'T', 'N', '2'});
         },
         TMessage::DiscUnsupportedMode, itself},
        {"cdrdao table with a quote left open",
         [&](auto &test) { return text(test, "disc.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"disc.iso\n"); },
         TMessage::DiscUnknownFormat, itself},
        {"cdrdao table with a block left open",
         [&](auto &test) { return text(test, "disc.toc", "CD_ROM\nCD_TEXT {\n LANGUAGE_MAP { 0 : EN }\n"); },
         TMessage::DiscUnknownFormat, itself},
        {"cdrdao table naming a file outside its folder",
         [&](auto &test) { return text(test, "disc.toc", "CD_ROM\nTRACK MODE1\nDATAFILE \"/etc/passwd\"\n"); },
         TMessage::DiscOutsideFolder, itself},
        {"cdrdao table of a mode not read",
         [&](auto &test) {
             test.Write("disc.bin", test.ImageBytes());
             return text(test, "disc.toc", "CD_ROM_XA\nTRACK MODE2_FORM_MIX\nDATAFILE \"disc.bin\"\n");
         },
         TMessage::DiscUnsupportedMode, itself},
        {"cdrdao table of sound only",
         [&](auto &test) {
             test.Write("sound.bin", std::vector<uint8_t>(2352 * 100, 0));
             return text(test, "disc.toc", "CD_DA\nTRACK AUDIO\nFILE \"sound.bin\" 0\n");
         },
         TMessage::DiscNoDataTrack, itself},
        {"UDF volume cut inside its partition",
         [&](auto &test) {
             const fs::path image = udf(test);
             fs::resize_file(image, 1 << 20);
             return image;
         },
         TMessage::DiscBroken, itself},
        {"UDF volume without its anchors",
         [&](auto &test) {
             const fs::path image = udf(test);
             // Every anchor: at sector 256, the last one, and 256 before it.
             const std::ptrdiff_t sectors = udfBytes / 2048;
             for (const std::ptrdiff_t at : {std::ptrdiff_t{256}, sectors - 1, sectors - 257})
                 patched(image, at * 2048, std::vector<uint8_t>(16, 0));
             return image;
         },
         TMessage::DiscBroken, itself},
    };
    ExpectEachToldAtTheStart(*this, cases);
}
