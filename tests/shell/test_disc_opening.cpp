// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a path names as a disc, and opening it: its catalog loaded aside, the
// disc put at the top of the recent discs, nothing written on it.

#include "shell/DiscOpening.h"

#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "tests/shell/ShellTestDiscs.h"
#include "tests/support/TestImage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class DiscOpeningTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetRecentDiscs();
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }

    TTempFolder folder;
    QStringList reports;
};

TEST_F(DiscOpeningTest, AFolderHoldingTheCatalogIsADisc)
{
    const fs::path disc = WriteDisc(folder, "disc", {"テニス"});
    fs::create_directories(folder / "empty");
    fs::create_directories(folder / "folder named as the catalog/DBFile");
    EXPECT_TRUE(HoldsDisc(disc));
    EXPECT_FALSE(HoldsDisc(folder / "empty"));
    EXPECT_FALSE(HoldsDisc(folder / "nowhere"));
    // Held, though it will not open: the failure is then told by name.
    EXPECT_TRUE(HoldsDisc(folder / "folder named as the catalog"));

    EXPECT_EQ(DiscOfChoice(disc / "DBFile"), disc);
    for (const fs::path &chosen : {disc, folder / "game.iso", folder / "game.cue", folder / "DBFile.bak"})
        EXPECT_EQ(DiscOfChoice(chosen), chosen);
    EXPECT_EQ(
        DiscFilePatterns(),
        QStringList({QStringLiteral("DBFile"), QStringLiteral("*.iso"), QStringLiteral("*.cue"),
                     QStringLiteral("*.bin"), QStringLiteral("*.img"), QStringLiteral("*.ccd"), QStringLiteral("*.mds"),
                     QStringLiteral("*.mdf"), QStringLiteral("*.nrg"), QStringLiteral("*.toc")}));
}

TEST_F(DiscOpeningTest, AnOpenedDiscHasItsCatalogAndGoesToTheTopOfTheRecentDiscs)
{
    const fs::path first = WriteDisc(folder, "first", {"一"});
    const fs::path second = WriteDisc(folder, "second", {"二の一", "二の二"});
    folder.Write("second/bmp/T.BMP", "picture");
    folder.Write("second/avi/01.AVI", "movie");
    const TFolderSnapshot before = Snapshot(second);

    ASSERT_TRUE(OpenDiscAt(first));
    const std::optional<TOpenedDisc> disc = OpenDiscAt(second);
    ASSERT_TRUE(disc);
    ASSERT_TRUE(disc->Disc);
    EXPECT_EQ(disc->Disc->Location(), second);
    ASSERT_EQ(disc->Catalog.Count(), 2);
    EXPECT_EQ(disc->Catalog.Items(1).Title, Sjis("二の二"));
    EXPECT_EQ(RecentDiscs(), QStringList({PathText(second), PathText(first)}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
    // Nothing is written on a disc: not a file, not a folder, not a time.
    EXPECT_EQ(Snapshot(second), before);
}

// An image opens as its folder does, by the image's own path: as an .iso,
// and as a cue sheet with its raw sectors.
TEST_F(DiscOpeningTest, AnImageOpensAsItsFolderDoes)
{
    const fs::path source = WriteDisc(folder, "source", {"一", "二の二"});
    const fs::path iso = folder / "images/disc.iso";
    fs::create_directories(iso.parent_path());
    WriteTestImage(source, iso);
    WriteRawImage(iso, folder / "images/disc.bin", RawMode2Sectors);
    WriteCueSheet(folder / "images/disc.cue", "disc.bin", "MODE2/2352");
    const TFolderSnapshot before = Snapshot(folder / "images");

    for (const fs::path &image : {iso, folder / "images/disc.cue"}) {
        const std::optional<TOpenedDisc> disc = OpenDiscAt(image);
        ASSERT_TRUE(disc) << image;
        ASSERT_TRUE(disc->Disc);
        EXPECT_EQ(disc->Disc->Kind(), TDiscKind::Image);
        EXPECT_EQ(disc->Disc->Location(), image);
        ASSERT_EQ(disc->Catalog.Count(), 2);
        EXPECT_EQ(disc->Catalog.Items(1).Title, Sjis("二の二"));
        EXPECT_EQ(RecentDiscs().front(), PathText(image));
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Snapshot(folder / "images"), before);
}

TEST_F(DiscOpeningTest, ADiscThatDoesNotOpenIsToldAndNotRemembered)
{
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    folder.Write("broken/DBFile", BuildCatalog({badGenre}));
    fs::create_directories(folder / "empty");
    for (const fs::path &path : {folder / "broken", folder / "empty", folder / "nowhere"}) {
        reports.clear();
        EXPECT_FALSE(OpenDiscAt(path)) << path;
        ASSERT_EQ(reports.size(), 1) << path;
        EXPECT_TRUE(reports[0].contains(PathText(path / "DBFile"))) << reports[0].toStdString();
    }
    EXPECT_TRUE(RecentDiscs().isEmpty());
}

// At the program's start the titles are read while the window shows: the
// disc is remembered once they are read, and a disc whose titles turn out
// broken is not.
TEST_F(DiscOpeningTest, ADiscReadWhileShowingIsRememberedOnlyWhenItsTitlesAreRead)
{
    const fs::path good = WriteDisc(folder, "good", {"一", "二"});
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    folder.Write("broken/DBFile", BuildCatalog({TRecordFields{}, badGenre}));

    for (const fs::path &path : {good, folder / "broken"}) {
        const std::optional<TOpenedDisc> disc = OpenDiscAt(path, TTitleReading::WhileShowing);
        ASSERT_TRUE(disc) << path;
        EXPECT_EQ(disc->Catalog.WaitForListing(), path == good) << path;
        QCoreApplication::processEvents();  // the end of the reading is told on this thread
    }
    EXPECT_EQ(RecentDiscs(), QStringList({PathText(good)}));
}

}  // namespace
