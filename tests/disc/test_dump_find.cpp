// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-disc dump and find, run as the program on catalogs written here.

#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"
#include "catalog/Tables.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImage.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Fixture for running the tool against catalogs built in the test itself. GoogleTest constructs a
// fresh fixture for each test, so a file written by one test is not there for the next, and file
// names can be reused freely.
class TDiscTool : public testing::Test {
protected:
    // The default name is the one the tool opens when it is given no path, so tests that run plain
    // "dump" depend on it. The name may hold a subfolder, as in "disc/DBFile".
    void WriteCatalog(const std::vector<TRecordFields> &titles, const std::string &name = "DBFile") const
    {
        dir_.Write(name, BuildCatalog(titles));
    }

    // Runs the tool in the test's folder.
    TToolRun Run(const std::vector<std::string> &args) const { return RunDiscTool(args, dir_.Path(), dir_.Path()); }

    TTempFolder dir_;
};

TEST_F(TDiscTool, DumpPrintsEveryTitleAsOneJsonLine)
{
    TRecordFields first;
    // The quotes must survive JSON escaping. The byte 0x80 is appended outside Sjis(), so it
    // reaches the record unconverted, and the dump is expected to show it as U+FFFD instead of
    // failing.
    first.Title = Sjis("ﾃﾆｽ \"王\"") + "\x80";
    first.Platform = 2;
    // Dates are day counts in which 36526 is 1 January 2000. 1998 and 1999 have 365 days each, so
    // 36526 - 730 = 35796 is 1 January 1998, the text expected below.
    first.ReleaseDate = 35796;
    first.Price = 4800;
    first.PriceTax = 1;
    first.Genre = 8;
    first.PrevPrice = 6800;
    first.PrevPriceTax = 1;
    first.RomInfo = "8M ROM";
    first.Description = Sjis("一行目\r\n\\a二行目");
    // One list with both separators and letter cases: a CRLF between names, one extension in lower
    // case and one in upper. It must set HasCM and HasDemo and leave HasGraph false, while the
    // second title's "s.bmp" sets HasGraph.
    first.MediaFiles = "op.avi\r\n10.AVI";
    first.TitlePictureFile = "T001.BMP";
    first.CoverFile = "C001.JPG";
    first.BackCoverFile = "B001.JPG";
    // The second title covers the cases the first cannot: a genre name stored in the record, a
    // date that is not a number, and a negative price.
    TRecordFields second;
    second.Title = "B";
    second.Genre = 3;
    second.GenreName = Sjis("独自");
    second.ReleaseDate = std::nan("");
    second.Price = -1;
    second.MediaFiles = "s.bmp";
    WriteCatalog({first, second});

    const TToolRun run = Run({"dump", "DBFile"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::vector<std::string> lines = TextLines(run.Out);
    ASSERT_EQ(lines.size(), 2u);

    // ordered_json keeps the keys in the order of the text. Plain nlohmann::json sorts them by
    // name, which would make the key order check below meaningless.
    const auto title = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (const auto &item : title.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"SoftNo",
                                              "Title",
                                              "Platform",
                                              "ReleaseDate",
                                              "Price",
                                              "PriceTax",
                                              "Genre",
                                              "GenreName",
                                              "PrevPrice",
                                              "PrevPriceTax",
                                              "RomInfo",
                                              "Description",
                                              "MediaFiles",
                                              "TitlePictureFile",
                                              "CoverFile",
                                              "BackCoverFile",
                                              "HasCM",
                                              "HasDemo",
                                              "HasGraph",
                                              "ReleaseDateText",
                                              "ReleaseDateTextFull",
                                              "PriceText",
                                              "PriceTextFull"}));
    EXPECT_EQ(title["SoftNo"], 0);
    EXPECT_EQ(title["Title"], "ﾃﾆｽ \"王\"\uFFFD");
    EXPECT_EQ(title["Platform"], 2);
    EXPECT_TRUE(title["ReleaseDate"].is_number());
    EXPECT_EQ(title["ReleaseDate"], 35796.0);
    EXPECT_EQ(title["Price"], 4800);
    EXPECT_EQ(title["PriceTax"], 1);
    EXPECT_EQ(title["Genre"], 8);
    // The record sets genre code 8 and no name, so this name has to come from the genre table. In
    // the second title the record's own name is expected although its code 3 is set too.
    EXPECT_EQ(title["GenreName"], "スポーツゲーム");
    EXPECT_EQ(title["PrevPrice"], 6800);
    EXPECT_EQ(title["PrevPriceTax"], 1);
    EXPECT_EQ(title["RomInfo"], "8M ROM");
    EXPECT_EQ(title["Description"], "一行目\r\n\\a二行目");
    EXPECT_EQ(title["MediaFiles"], "op.avi\r\n10.AVI");
    EXPECT_EQ(title["TitlePictureFile"], "T001.BMP");
    EXPECT_EQ(title["CoverFile"], "C001.JPG");
    EXPECT_EQ(title["BackCoverFile"], "B001.JPG");
    EXPECT_EQ(title["HasCM"], true);
    EXPECT_EQ(title["HasDemo"], true);
    EXPECT_EQ(title["HasGraph"], false);
    EXPECT_EQ(title["ReleaseDateText"], "1998/01/01");
    EXPECT_EQ(title["ReleaseDateTextFull"], "1998/01/01 発売");
    EXPECT_EQ(title["PriceText"], "4,800");
    // The previous price comes first and the current one after the arrow, each with its own tax
    // note. A tax flag of 1 gives 税込; the second title sets no flag and no previous price, so it
    // shows a single price with 税別.
    EXPECT_EQ(title["PriceTextFull"], "6,800 円 (税込) → 4,800 円 (税込)");

    const auto other = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(other["SoftNo"], 1);
    EXPECT_EQ(other["GenreName"], "独自");
    EXPECT_TRUE(other["ReleaseDate"].is_null()) << "JSON has no NaN";
    EXPECT_EQ(other["Price"], -1);
    EXPECT_EQ(other["HasGraph"], true);
    EXPECT_EQ(other["PriceTextFull"], "-1 円(税別)");
}

// The same record is written three times, so the number 2 on the last line can only come from the
// record's position, counted from zero.
TEST_F(TDiscTool, DumpReadsDBFileOfTheWorkingFolderByDefault)
{
    TRecordFields f;
    f.Title = "HERE";
    WriteCatalog({f, f, f});
    const TToolRun run = Run({"dump"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<std::string> lines = TextLines(run.Out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["SoftNo"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["Title"], "HERE");
}

// A file with no records is a valid catalog: success with no output, not an error.
TEST_F(TDiscTool, DumpOfAnEmptyCatalogPrintsNothing)
{
    WriteCatalog({});
    const TToolRun run = Run({"dump", "DBFile"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
}

// 33025: 1 June 1990; 31048: 1 January 1985; 36160: 31 December 1998.
const TSearchTitle FindTitles[] = {
    {"テニスキング", 3, 8, 33025, 4800, "op.avi"}, {"ﾃﾆｽ ｸﾗﾌﾞ", 1, 8, 0, 0, ""},
    {"ABC Quest", 3, 12, 31048, 6800, "s1.bmp"},   {"ａｂｃパズル", 2, 10, 36160, 9000, ""},
    {"abcの冒険", 1, 13, 31048, 1000, "1.avi"},    {"マイナス", 2, 1, 33025, -1, ""},
};

// Fixture with the six titles of FindTitles, numbered 0 to 5 in the order of the table. Expected
// results in these tests are those numbers.
class TFind : public TDiscTool {
protected:
    // The file is not called DBFile, so a run in this folder has to name it.
    void SetUp() override { WriteCatalog(SearchRecords(FindTitles), "catalog.bin"); }
};

// Title 5 costs -1 and is missing from every result except that of "--price-from -1", so even a
// search without options applies a lower price bound. Keywords match across letter case and half
// and full width: "ＡＢＣ" finds "ABC", "ａｂｃ" and "abc".
TEST_F(TFind, SearchesAndSortsAsTheProgramDoes)
{
    // Bounds are inclusive: 1000 to 5000 keeps title 4 at 1000 and title 0 at 4800. Title 1 has
    // date 0, so it passes "--year-to 1985" and fails "--year-from 1990". A reversed year range
    // finds nothing but still succeeds. Equal sort keys keep catalog order: by platform, titles 1
    // and 4 share 1, title 3 has 2, and titles 0 and 2 share 3, giving 1, 4, 3, 0, 2.
    const struct {
        std::vector<std::string> args;
        std::string found;
    } cases[] = {
        {{}, "0\n1\n2\n3\n4\n"},
        {{"--keyword", "ﾃﾆｽ"}, "0\n1\n"},
        {{"--keyword", "ＡＢＣ"}, "2\n3\n4\n"},
        {{"--keyword", ""}, "0\n1\n2\n3\n4\n"},
        {{"--genre", "8"}, "0\n1\n"},
        {{"--genre", "-1"}, "0\n1\n2\n3\n4\n"},
        {{"--platform", "1"}, "1\n4\n"},
        {{"--year-from", "1990"}, "0\n3\n"},
        {{"--year-to", "1985"}, "1\n2\n4\n"},
        {{"--year-from", "1990", "--year-to", "1985"}, ""},
        {{"--price-from", "1000", "--price-to", "5000"}, "0\n4\n"},
        {{"--price-from", "-1"}, "0\n1\n2\n3\n4\n5\n"},
        {{"--video"}, "0\n2\n4\n"},
        {{"--sort", "platform"}, "1\n4\n3\n0\n2\n"},
        {{"--sort", "date"}, "1\n2\n4\n0\n3\n"},
        {{"--sort", "price"}, "1\n4\n0\n2\n3\n"},
        {{"--sort", "genre"}, "0\n1\n3\n2\n4\n"},
        {{"--keyword", "abc", "--sort", "price", "--video"}, "4\n2\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"find", "catalog.bin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TToolRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // The whole output is compared, so the order and the final newline count as well as the
        // set of titles.
        EXPECT_EQ(run.Out, c.found) << testing::PrintToString(c.args);
    }
}

// The parser has to take "1" as the value of --platform and still recognise the next argument as
// the catalog.
TEST_F(TFind, TheCatalogFileMayFollowTheOptions)
{
    const TToolRun run = Run({"find", "--platform", "1", "catalog.bin"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "1\n4\n");
}

TEST_F(TFind, BadArgumentsAndUnreadableCatalogsExitWithStatusTwo)
{
    // An existing folder without a DBFile must fail just as a missing path does.
    fs::create_directory(dir_ / "folder");
    // Several cases sit right at a limit. 2147483648 is one more than a 32-bit int holds, and "8x"
    // starts with a valid number. The emoji is valid UTF-8 but has no Shift-JIS code, while "\xff"
    // is not UTF-8 at all. An empty year is refused although an empty keyword is accepted, and a
    // repeated option is an error, so neither value wins silently.
    const std::vector<std::string> cases[] = {
        {},
        {"nonsense"},
        {"dump", "catalog.bin", "other"},
        {"dump", "--all"},
        {"dump", "missing"},
        {"dump", "folder"},
        {"find", "missing"},
        {"find", "catalog.bin", "other"},
        {"find", "catalog.bin", "--colour", "red"},
        {"find", "catalog.bin", "--genre"},
        {"find", "catalog.bin", "--genre", "eight"},
        {"find", "catalog.bin", "--genre", "8x"},
        {"find", "catalog.bin", "--price-to", "2147483648"},
        {"find", "catalog.bin", "--year-from", ""},
        {"find", "catalog.bin", "--sort", "title"},
        {"find", "catalog.bin", "--keyword", "\xF0\x9F\x98\x80"},
        {"find", "catalog.bin", "--keyword", "\xff"},
        {"find", "catalog.bin", "--genre", "1", "--genre", "2"},
    };
    for (const std::vector<std::string> &args : cases) {
        const TToolRun run = Run(args);
        const std::string shown = testing::PrintToString(args);
        EXPECT_EQ(run.Status, 2) << shown;
        EXPECT_EQ(run.Out, "") << shown;
        const std::vector<std::string> lines = TextLines(run.Err);
        // ASSERT rather than EXPECT, because lines[0] is read next and does not exist when the
        // tool printed nothing.
        ASSERT_EQ(lines.size(), 1u) << shown << ": " << run.Err;
        EXPECT_TRUE(lines[0].starts_with("sorvanto-disc: ")) << lines[0];
    }
}

TEST_F(TFind, UnreadableCatalogMessageNamesThePathAndTheReason)
{
    const TToolRun run = Run({"find", "missing"});
    EXPECT_NE(run.Err.find("missing"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("No such file or directory"), std::string::npos) << run.Err;
}

// The catalog of a disc folder or a disc image reads as the catalog file
// itself; an image that cannot be read is one line and status 2.
TEST_F(TFind, ADiscFolderOrImageStandsForItsCatalog)
{
    WriteCatalog(SearchRecords(FindTitles), "disc/DBFile");
    // Each step feeds on the one before: the image is made from the folder, the raw image from
    // that image, and the cue sheet names the raw image.
    WriteTestImage(dir_ / "disc", dir_ / "disc.iso");
    WriteRawImage(dir_ / "disc.iso", dir_ / "raw.bin", RawMode1Sectors);
    // The mode must fit the file: a raw CD sector takes 2352 bytes, of which Mode 1 uses 2048 for
    // data.
    WriteCueSheet(dir_ / "raw.cue", "raw.bin", "MODE1/2352");
    dir_.Write("text.iso", std::string("no image"));
    const TToolRun dumped = Run({"dump", "disc/DBFile"});
    ASSERT_EQ(dumped.Status, 0) << dumped.Err;
    // The plain dump is the reference for every disc form below. Checking its size first keeps the
    // comparisons from passing on equally empty outputs.
    ASSERT_EQ(TextLines(dumped.Out).size(), std::size(FindTitles));
    for (const char *disc : {"disc", "disc.iso", "raw.cue", "raw.bin"}) {
        SCOPED_TRACE(disc);
        const TToolRun dump = Run({"dump", disc});
        EXPECT_EQ(dump.Status, 0) << dump.Err;
        EXPECT_EQ(dump.Out, dumped.Out);
        const TToolRun find = Run({"find", "--keyword", "abc", "--sort", "price", "--video", disc});
        EXPECT_EQ(find.Status, 0) << find.Err;
        EXPECT_EQ(find.Out, "4\n2\n");
    }
    // Two kinds of failure: text.iso exists but holds no image, and none.iso was not written. Both
    // messages must name the file.
    for (const char *broken : {"text.iso", "none.iso"}) {
        SCOPED_TRACE(broken);
        const TToolRun run = Run({"find", broken});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(TextLines(run.Err).size(), 1u) << run.Err;
        EXPECT_NE(run.Err.find(broken), std::string::npos) << run.Err;
    }
}

// A catalog of many blocks, which find searches in two parts at once: the
// search table's titles over and over, with numbers that vary from title to
// title, dates less than a day apart and undecided ones among them, and a
// partial record at the end.
class TLargeFind : public TDiscTool {
protected:
    // Not a multiple of the six titles in the table, so the last repetition stops after two: 2000
    // = 333 * 6 + 2.
    static constexpr int Titles = 2000;

    void SetUp() override
    {
        std::vector<TRecordFields> titles = SearchRecords(FindTitles);
        // The resize comes before the loop, so the references taken inside it stay valid.
        titles.resize(Titles);
        for (int i = 0; i < Titles; ++i) {
            TRecordFields &title = titles[static_cast<size_t>(i)];
            // The first six titles are assigned to themselves and later ones copy them. By then
            // the numbers of those six have been changed, which does no harm because the same four
            // fields are set again for each copy; titles and media files stay as in the table.
            title = titles[static_cast<size_t>(i) % std::size(FindTitles)];
            title.Platform = i % 8;
            // The remainder keeps codes within 0 to 13. Code 14 has no name in the genre table and
            // would make the whole search fail.
            title.Genre = (i * 5) % 14;
            // Runs from -100 to 4899, so some prices are negative: title 0 gets -100 and title 3
            // gets 111 - 100 = 11.
            title.Price = (i * 37) % 5000 - 100;
            // Dividing by 3.0 gives dates that differ by a third of a day, which a comparison of
            // whole days would treat as equal. Title 1 gets 31000 + 3919 / 3.0, about 32306.33.
            // Every 97th title, from title 0 on, has NaN, which a plain less-than cannot order.
            title.ReleaseDate = i % 97 == 0 ? std::nan("") : 31000 + ((i * 7919) % 4000) / 3.0;
        }
        // 100 bytes are less than one 1508-byte record, so this tail must not count as a title.
        catalog_ = BuildCatalog(titles) + std::string(100, 'x');
        dir_.Write("DBFile", catalog_);
    }

    // The main window's search of the loaded catalog: filtered in catalog
    // order, then sorted.
    std::string ProgramList(const TFilterRec &criteria, std::optional<TSoftOrdering> ordering) const
    {
        TSofts catalog;
        // Reads the same file the tool reads, tail included, so both sides start from identical
        // bytes.
        catalog.LoadFromFile((dir_ / "DBFile").string());
        TSoftList list(catalog);
        list.Reset();
        list.Filter(TFilterMatcher(criteria));
        if (ordering)
            list.Sort(*ordering);
        std::string lines;
        // Writes catalog numbers one to a line, the format find prints, so the two results can be
        // compared as plain strings.
        for (int p = 0; p < list.Count(); ++p)
            lines += std::to_string(list.IndexAt(p)) + "\n";
        return lines;
    }

    // The catalog as written, kept so that a test can damage a copy without building 2000 records
    // again.
    std::string catalog_;
};

// The expected lists are computed by the program's own filter and sort instead of being written
// out. With only 8 platforms and 14 genres among 2000 titles, many sort keys are equal, so the
// comparison also covers the order of ties.
TEST_F(TLargeFind, ListsWhatTheProgramsSearchOfTheLoadedCatalogLists)
{
    // Stands for a search without options: each bound is entry 0 of its table. The other criteria
    // are copies of it with the keyword, video or platform changed.
    TFilterRec everything;
    everything.YearFrom = YearLowerBounds(0);
    everything.YearTo = YearUpperBounds(0);
    everything.PriceFrom = PriceLowerBounds(0);
    everything.PriceTo = PriceUpperBounds(0);
    TFilterRec tennis = everything;
    // The criteria take the keyword in Shift-JIS, while the command line below passes it as UTF-8.
    // "abc" needs no conversion because it is the same in both.
    tennis.Keyword = Sjis("テニス");
    TFilterRec abcVideo = everything;
    abcVideo.Keyword = "abc";
    abcVideo.VideoOnly = true;
    TFilterRec platform = everything;
    platform.PlatformFilter = 3;
    // Arguments and criteria describe the same search twice and must be changed together. In the
    // last case each title found has platform 3, so the sort sees nothing but equal keys.
    const struct {
        std::vector<std::string> args;
        TFilterRec criteria;
        std::optional<TSoftOrdering> ordering;
    } cases[] = {
        {{}, everything, std::nullopt},
        {{"--keyword", "テニス", "--sort", "price"}, tennis, ComparePrice},
        {{"--sort", "date"}, everything, CompareReleaseDate},
        {{"--keyword", "abc", "--video", "--sort", "genre"}, abcVideo, CompareGenre},
        {{"--platform", "3", "--sort", "platform"}, platform, ComparePlatform},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"find"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TToolRun run = Run(args);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Without this, two empty lists would agree and the case would prove nothing.
        EXPECT_GT(run.Out.size(), 0u) << testing::PrintToString(c.args);
        EXPECT_EQ(run.Out, ProgramList(c.criteria, c.ordering)) << testing::PrintToString(c.args);
    }
}

// With the search running in two parts, the later part may meet its bad record first, yet the
// message must name the lowest one. 1500 with 5 puts one in each half, and 999 with 1000 are
// neighbours at the middle of the 2000 titles.
TEST_F(TLargeFind, TheFirstBadRecordInTheFileIsTheOneReported)
{
    const struct {
        std::vector<int> badRecords;
        int reported;
    } cases[] = {{{5}, 5}, {{1500}, 1500}, {{1999}, 1999}, {{1500, 5}, 5}, {{1000, 999}, 999}};
    for (const auto &c : cases) {
        // Starts from the undamaged bytes each time, so bad records do not pile up from case to
        // case.
        std::string catalog = catalog_;
        for (int record : c.badRecords) {
            TRecordFields bad;
            bad.Genre = 14;  // no name in the record or in the genre table
            // Records are 1508 bytes each and numbered from zero, so record 5 starts at byte 7540.
            // Replacing exactly one record's length leaves the others where they are.
            catalog.replace(static_cast<size_t>(record) * 1508, 1508, BuildRecord(bad));
        }
        dir_.Write("DBFile", catalog);
        // No title of the table contains "x", so the error has to surface even when the search has
        // nothing to list.
        const TToolRun run = Run({"find", "--keyword", "x"});
        EXPECT_EQ(run.Status, 2) << testing::PrintToString(c.badRecords);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("record " + std::to_string(c.reported) + ": genre code 14"), std::string::npos)
            << testing::PrintToString(c.badRecords) << run.Err;
    }
}

// Record 0 is good and record 1 is bad, yet standard output must stay empty: a failing dump prints
// no title, not even those before the bad record.
TEST_F(TDiscTool, GenreWithoutNameIsReportedWithItsRecord)
{
    TRecordFields bad;
    bad.Genre = 14;
    WriteCatalog({TRecordFields{}, bad});
    const TToolRun run = Run({"dump"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("record 1"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("genre code 14"), std::string::npos) << run.Err;
}

// Help that was asked for is a success and goes to standard output, unlike the usage errors, which
// exit with status 2.
TEST_F(TDiscTool, HelpListsTheCommands)
{
    const TToolRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("sorvanto-disc dump [DISC|DBFILE]"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("sorvanto-disc find [DISC|DBFILE]"), std::string::npos) << run.Out;
}

// What is neither a disc nor a catalog file is told by its content, whatever
// its name: dump, find and check refuse it with one line and status 2, and
// print nothing.
TEST_F(TFind, WhatIsNeitherADiscNorACatalogIsRefused)
{
    WriteCatalog(SearchRecords(FindTitles), "disc/DBFile");
    WriteTestImage(dir_ / "disc", dir_ / "disc.iso");
    dir_.Write("disc.ccd", std::string("[CloneCD]\r\nVersion=3\r\n[Disc]\r\nTocEntries=4\r\nSessions=1\r\n"));
    dir_.Write("disc.toc", std::string("CD_ROM\n\nTRACK MODE1\nDATAFILE \"../elsewhere/other.iso\"\n"));
    // Begins with the signature text of the format, followed by filler in place of a real
    // descriptor.
    dir_.Write("disc.mds", std::string("MEDIA DESCRIPTOR") + std::string(200, '\1'));
    // 4525 bytes, one more than three whole records, so the size alone rules it out as a catalog.
    dir_.Write("notes.txt", std::string(3 * 1508 + 1, 'x'));
    // Write returns the path, and the empty file is extended to 4 MiB because mkudffs formats a
    // file that must already have room. These steps need mkudffs, zip and 7z on the machine
    // running the tests.
    fs::resize_file(dir_.Write("empty.udf", std::string()), 4 << 20);
    RunImageTool({"mkudffs", (dir_ / "empty.udf").string()});
    RunImageTool({"zip", "-q", "-j", (dir_ / "disc.zip").string(), (dir_ / "disc.iso").string()});
    RunImageTool({"7z", "a", "-bd", (dir_ / "disc.7z").string(), (dir_ / "disc.iso").string()});
    dir_.Write("disc.cue", std::string("FILE \"disc.iso\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"));
    dir_.Write("titles.db", BuildCatalog(SearchRecords(FindTitles)));
    // Used twice: for notes.txt, and for a valid catalog file given to check.
    const char *const noDisc = "is no disc: check takes a disc folder or a disc image";
    const struct {
        const char *Name;
        const char *Said;       // by dump and find, in the one line of standard error
        const char *CheckSaid;  // by check
    } cases[] = {
        {"disc.ccd", "disc.ccd", "disc.ccd"},
        {"disc.toc", "disc.toc", "disc.toc"},
        {"disc.mds", "disc.mds", "disc.mds"},
        {"notes.txt", "no whole number of 1508-byte catalog records", noDisc},
        {"empty.udf", "empty.udf", "empty.udf"},
        {"disc.zip", "zip archive", "zip archive"},
        {"disc.7z", "7z archive", "7z archive"},
        {"disc.cue", "line 1: a quote is not closed", "line 1: a quote is not closed"},
    };
    for (const auto &c : cases)
        for (const char *command : {"dump", "find", "check"}) {
            SCOPED_TRACE(std::string(command) + " " + c.Name);
            const TToolRun run = Run({command, c.Name});
            EXPECT_EQ(run.Status, 2);
            EXPECT_EQ(run.Out, "");
            const std::vector<std::string> lines = TextLines(run.Err);
            ASSERT_EQ(lines.size(), 1u) << run.Err;
            EXPECT_NE(lines[0].find(std::string(command) == "check" ? c.CheckSaid : c.Said), std::string::npos)
                << lines[0];
        }
    // check takes discs only, a catalog file among what it refuses.
    const TToolRun catalogChecked = Run({"check", "titles.db"});
    // The file is readable, as the dump of titles.db below shows. It is refused because check does
    // not take a bare catalog.
    EXPECT_EQ(catalogChecked.Status, 2);
    EXPECT_EQ(catalogChecked.Out, "");
    EXPECT_NE(catalogChecked.Err.find(noDisc), std::string::npos) << catalogChecked.Err;
    // A catalog file is one of whole records, none included; a disc's
    // DBFile is read as the program reads it, a partial record ignored.
    dir_.Write("none.db", std::string());
    // Two extra bytes are tolerated here, while notes.txt was refused for one: the difference is
    // that this file is named DBFile.
    dir_.Write("partial/DBFile", BuildCatalog(SearchRecords(FindTitles)) + "xx");
    for (const auto &[name, titles] : {std::pair{"titles.db", 6u}, {"none.db", 0u}, {"partial/DBFile", 6u}}) {
        SCOPED_TRACE(name);
        const TToolRun run = Run({"dump", name});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(TextLines(run.Out).size(), titles);
    }
    // A disc image is one by its content, in any letter case of its name.
    fs::copy_file(dir_ / "disc.iso", dir_ / "DISC.Iso");
    // A copy without any extension, so nothing but the content can identify it as an image.
    fs::copy_file(dir_ / "disc.iso", dir_ / "image");
    // The sheet says "IMAGE" while the file is "image", so the lookup must ignore letter case even
    // on a file system that does not. The mode is 2048 because the file is a copy of the plain
    // image, not of a raw one.
    WriteCueSheet(dir_ / "DISC.Cue", "IMAGE", "MODE1/2048");
    const TToolRun dumped = Run({"dump", "disc/DBFile"});
    const TToolRun checked = Run({"check", "disc"});
    for (const char *name : {"DISC.Iso", "image", "DISC.Cue"}) {
        SCOPED_TRACE(name);
        const TToolRun run = Run({"dump", name});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out, dumped.Out);
        const TToolRun check = Run({"check", name});
        // Compared with the result for the folder and not with a fixed status, since the point is
        // that every form of the disc gives the same answer.
        EXPECT_EQ(check.Status, checked.Status) << check.Err;
        EXPECT_EQ(check.Out, checked.Out);
    }
}

// The one title names a picture that does not exist in the folder. Status 1 means the check ran
// and found problems, as opposed to 2 for input it cannot take.
TEST_F(TDiscTool, CheckCountsOneProblemInTheSingular)
{
    TRecordFields title;
    title.Title = "ONE";
    title.TitlePictureFile = "NONE.BMP";
    WriteCatalog({title});
    const TToolRun run = Run({"check", "."});
    EXPECT_EQ(run.Status, 1) << run.Err;
    // One line for the problem and one for the summary. The assertion also ensures that back() has
    // a line to return.
    ASSERT_EQ(run.OutLines().size(), 2u) << run.Out;
    EXPECT_EQ(run.OutLines().back(), "checked 1 title: 1 problem found");
}
}  // namespace
