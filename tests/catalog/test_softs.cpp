// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"
#include "tests/support/TempFolder.h"

#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "catalog/jstrm.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <tuple>

namespace {

// Exercises the catalog loader by building records in memory, decoding them and comparing the
// result with what went in. Most tests pass a TRecordFields through BuildRecord or BuildCatalog,
// then through LoadBytes or LoadOne, and look at the loaded records; failure tests wrap the load
// in ExceptionText and search the message. The file-based tests write the same bytes into a
// temporary folder and call LoadFromFile. Together they pin down the 1508-byte record layout, the
// fallback for genre names, the media flags and the rule that a failed load changes nothing.
TSofts LoadBytes(const std::string &bytes)
{
    std::istringstream stream(bytes);
    TSofts catalog;
    catalog.LoadFromStream(stream);
    return catalog;
}

// Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. If nothing
// was loaded, Items(0) throws and the test still fails.
TSoft LoadOne(const TRecordFields &fields)
{
    TSofts catalog = LoadBytes(BuildRecord(fields));
    EXPECT_EQ(catalog.Count(), 1);
    return catalog.Items(0);
}

// Catches only std::runtime_error, so an exception of another kind escapes and fails the test. The
// text returned when nothing was thrown contains none of the fragments that callers search for, so
// a load that wrongly succeeds fails their checks too.
std::string ExceptionText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::runtime_error &error) {
        return error.what();
    }
    return "no exception";
}

TEST(TSoft, DefaultsBeforeReading)
{
    const TSoft soft;
    EXPECT_EQ(soft.Platform, -1);
    EXPECT_EQ(soft.ReleaseDate, 0);
    EXPECT_EQ(soft.Price, -1);
    EXPECT_EQ(soft.PriceTax, -1);
    EXPECT_EQ(soft.Genre, -1);
    EXPECT_EQ(soft.PrevPrice, -1);
    EXPECT_EQ(soft.PrevPriceTax, -1);
    EXPECT_TRUE(soft.Title.empty());
    EXPECT_FALSE(soft.HasCM || soft.HasDemo || soft.HasGraph);
}

// Every number and text differs from the others, so a field read from its neighbour's offset shows
// up as a mismatch.
TEST(TSoft, ReadsEveryFieldAtItsOffset)
{
    TRecordFields f;
    f.Title = Sjis("テスト・ゲーム外伝");
    f.Platform = -7;
    f.ReleaseDate = 35796.25;
    f.Price = std::numeric_limits<int32_t>::min();
    f.PriceTax = 1;
    f.Genre = 12;
    f.GenreName = Sjis("独自ジャンル");
    f.PrevPrice = std::numeric_limits<int32_t>::max();
    // Four different bytes, so a read that is shifted or in the wrong byte order gives another
    // number.
    f.PrevPriceTax = 0x01020304;
    f.RomInfo = "ROM 8M";
    f.Description = Sjis("一行目\r二行目\\a");
    f.MediaFiles = "OP.AVI";
    // These three texts fill their fields completely: 64 bytes for the first two and 65 for the
    // back cover, which is one byte longer. A capacity that is one too small would cut the last
    // character.
    f.TitlePictureFile = std::string(64, 'T');
    f.CoverFile = std::string(64, 'C');
    f.BackCoverFile = std::string(65, 'B');

    const TSoft soft = LoadOne(f);
    EXPECT_EQ(soft.Title, f.Title);
    EXPECT_EQ(soft.Platform, f.Platform);
    EXPECT_EQ(soft.ReleaseDate, f.ReleaseDate);
    EXPECT_EQ(soft.Price, f.Price);
    EXPECT_EQ(soft.PriceTax, f.PriceTax);
    EXPECT_EQ(soft.Genre, f.Genre);
    EXPECT_EQ(soft.GenreName, f.GenreName);
    EXPECT_EQ(soft.PrevPrice, f.PrevPrice);
    EXPECT_EQ(soft.PrevPriceTax, f.PrevPriceTax);
    EXPECT_EQ(soft.RomInfo, f.RomInfo);
    EXPECT_EQ(soft.Description, f.Description);
    EXPECT_EQ(soft.MediaFiles, f.MediaFiles);
    EXPECT_EQ(soft.TitlePictureFile, f.TitlePictureFile);
    EXPECT_EQ(soft.CoverFile, f.CoverFile);
    EXPECT_EQ(soft.BackCoverFile, f.BackCoverFile);
}

TEST(TSoft, KeepsEveryDateTheFileCanHold)
{
    for (double date : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        -1e300, 1e300, -0.0}) {
        TRecordFields f;
        f.ReleaseDate = date;
        const TSoft soft = LoadOne(f);
        // NaN compares unequal even to itself, so it needs its own check.
        if (std::isnan(date))
            EXPECT_TRUE(std::isnan(soft.ReleaseDate));
        else
            EXPECT_EQ(soft.ReleaseDate, date);
    }
}

// Half-width katakana become full-width, with a separate sound mark joined to its letter, and
// full-width Latin letters become ASCII capitals. Only NormalizedTitle is folded; Title keeps the
// bytes of the record.
TEST(TSofts, FoldsTheTitleWhenLoaded)
{
    TRecordFields f;
    f.Title = Sjis("ｽｰﾊﾟｰﾃﾆｽ ａｂｃ");
    const TSofts catalog = LoadBytes(BuildRecord(f));
    EXPECT_EQ(catalog.Listed(0).NormalizedTitle, Sjis("スーパーテニス ABC"));
    EXPECT_EQ(catalog.Listed(0).Title, f.Title);
}

// Describes one length-prefixed text field: offset is where its length byte lies, and the text of
// up to capacity bytes follows. The pointer to member lets a single test body read whichever field
// the case names.
struct TTextField {
    const char *name;
    size_t offset;
    size_t capacity;
    std::string TSoft::*member;
};

class TOverlongLength : public testing::TestWithParam<TTextField> {};

// A length byte above the capacity reads the whole field and nothing of the
// next one.
TEST_P(TOverlongLength, ReadsUpToTheCapacity)
{
    const TTextField field = GetParam();
    TRecordFields f;
    // A genre name of its own keeps the load from depending on the genre code.
    f.GenreName = "G";
    std::string record = BuildRecord(f);
    record[field.offset] = static_cast<char>(255);
    // The repeating alphabet makes the last byte predictable: for 255 bytes it is 'a' + 254 % 26,
    // that is 'u'; for 64 it is 'l' and for 65 it is 'm'.
    for (size_t i = 0; i < field.capacity; ++i)
        record[field.offset + 1 + i] = static_cast<char>('a' + i % 26);
    const size_t next = field.offset + 1 + field.capacity;
    // The marker goes on the first byte after the field. BackCoverFile has none, since 1442 + 1 +
    // 65 = 1508 is the end of the record.
    if (next < record.size())
        record[next] = '!';

    const TSoft soft = LoadBytes(record).Items(0);
    const std::string &text = soft.*field.member;
    ASSERT_EQ(text.size(), field.capacity);
    EXPECT_EQ(text.find('!'), std::string::npos);
    EXPECT_EQ(text.back(), static_cast<char>('a' + (field.capacity - 1) % 26));
}

// Each field takes capacity + 1 bytes, so TitlePictureFile at 1312 ends where CoverFile starts, at
// 1312 + 1 + 64 = 1377. The gaps after Title and GenreName hold the numeric fields.
INSTANTIATE_TEST_SUITE_P(TextFields, TOverlongLength,
                         testing::Values(TTextField{"Title", 0, 255, &TSoft::Title},
                                         TTextField{"GenreName", 280, 255, &TSoft::GenreName},
                                         TTextField{"RomInfo", 544, 255, &TSoft::RomInfo},
                                         TTextField{"Description", 800, 255, &TSoft::Description},
                                         TTextField{"MediaFiles", 1056, 255, &TSoft::MediaFiles},
                                         TTextField{"TitlePictureFile", 1312, 64, &TSoft::TitlePictureFile},
                                         TTextField{"CoverFile", 1377, 64, &TSoft::CoverFile},
                                         TTextField{"BackCoverFile", 1442, 65, &TSoft::BackCoverFile}),
                         [](const testing::TestParamInfo<TTextField> &test) { return test.param.name; });

struct TGenreCase {
    int32_t genre;
    std::string genreName;
    std::string expected;
};

// The table is consulted only when the record's own name is empty. A name in the record wins even
// for codes without a table entry, such as 99 and -5, and the code itself is kept unchanged.
TEST(TSoft, EmptyGenreNameComesFromTheTable)
{
    const TGenreCase cases[] = {
        {4, "", Sjis("アドベンチャーゲーム")},
        {0, "", Sjis("指定なし")},
        {13, "", Sjis("その他")},
        {99, Sjis("独自"), Sjis("独自")},
        {-5, "X", "X"},
    };
    for (const TGenreCase &c : cases) {
        TRecordFields f;
        f.Genre = c.genre;
        f.GenreName = c.genreName;
        const TSoft soft = LoadOne(f);
        EXPECT_EQ(soft.GenreName, c.expected) << "genre " << c.genre;
        EXPECT_EQ(soft.Genre, c.genre);
    }
}

// The codes -1 and 14 lie just outside 0 and 13, which do have names. Records are counted from 0,
// so the third one is reported as "record 2".
TEST(TSofts, GenreWithoutAnyNameFailsNamingRecordAndCode)
{
    for (int32_t genre : {-1, 14, std::numeric_limits<int32_t>::min()}) {
        TRecordFields good;
        TRecordFields bad;
        bad.Genre = genre;
        const std::string bytes = BuildCatalog({good, good, bad});
        // Holds one record before the failing load, so neither clearing the catalog nor keeping
        // the two good records read before the bad one would leave the expected count.
        TSofts catalog = LoadBytes(BuildCatalog({good}));
        const std::string message = ExceptionText([&] {
            std::istringstream stream(bytes);
            catalog.LoadFromStream(stream);
        });
        EXPECT_NE(message.find("record 2"), std::string::npos) << message;
        EXPECT_NE(message.find("genre code " + std::to_string(genre)), std::string::npos) << message;
        EXPECT_EQ(catalog.Count(), 1) << "a failed load leaves the catalog as it was";
    }
}

struct TMediaCase {
    std::string mediaFiles;
    bool cm, demo, graph;
};

// A name ending in .avi, in either case, sets HasDemo if it starts with a byte above '9' and HasCM
// otherwise; one ending in .bmp sets HasGraph. So ".AVI" counts as CM because '.' sorts below the
// digits, while "op.AVI " sets nothing because the trailing space hides the extension.
TEST(TSoft, MediaFlagsFollowTheFileNames)
{
    const TMediaCase cases[] = {
        {"10.AVI\r\nop.avi\r\ns1.bmp", true, true, true},
        {"op.AVI ", false, false, false},
        {"AVI", false, false, false},
        {".AVI", true, false, false},
        {"_op.avi", false, true, false},
        {Sjis("予告.AVI"), false, true, false},
        {"9.avi", true, false, false},
        {":x.avi", false, true, false},
        {"op.mpg\r\nshot.jpg\r\nAVI.txt", false, false, false},
        {"a.Bmp\rb.aVi\nc.AvI", false, true, true},
        {"\r\n\r\n1.avi\r\n", true, false, false},
        {"", false, false, false},
        {"op.avi\n\n2.avi", true, true, false},
    };
    for (const TMediaCase &c : cases) {
        TRecordFields f;
        f.MediaFiles = c.mediaFiles;
        const TSoft soft = LoadOne(f);
        EXPECT_EQ(soft.HasCM, c.cm) << c.mediaFiles;
        EXPECT_EQ(soft.HasDemo, c.demo) << c.mediaFiles;
        EXPECT_EQ(soft.HasGraph, c.graph) << c.mediaFiles;
    }
}

// CR LF is one line end, but LF CR is two, which is why "a\n\rb" has a blank line in the middle. A
// final line end does not open another line, and a line holding just a space is not blank, so it
// stays as a name.
TEST(MediaLines, EndAtCrLfOrBothAndKeepBlankLinesWhichNameNoFile)
{
    using TLines = std::vector<std::string>;
    const std::tuple<std::string, TLines, TLines> cases[] = {
        {"", {}, {}},
        {"1.avi", {"1.avi"}, {"1.avi"}},
        {"1.avi\r\n", {"1.avi"}, {"1.avi"}},
        {"1.avi\r\n\r\n2.avi", {"1.avi", "", "2.avi"}, {"1.avi", "2.avi"}},
        {"a\rb\nc", {"a", "b", "c"}, {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}, {"a", "b"}},
        {"\r\n\r\n", {"", ""}, {}},
        {" \r\n", {" "}, {" "}},
    };
    for (const auto &[mediaFiles, lines, names] : cases) {
        EXPECT_EQ(MediaLines(mediaFiles), lines) << mediaFiles;
        EXPECT_EQ(MediaFileNames(mediaFiles), names) << mediaFiles;
    }
}
// Bytes must be compared as unsigned: 0xA6 and the Shift-JIS lead byte of a kanji would be
// negative as signed char and fall below '9'. The colon is the first byte after '9', and an empty
// name gives false.
TEST(StartsWithLetter, FirstByteAboveTheDigitNine)
{
    const std::pair<std::string, bool> cases[] = {
        {"", false}, {"9.avi", false}, {"0", false},       {".avi", false}, {":", true},
        {"A", true}, {"_op", true},    {Sjis("予"), true}, {"\xA6", true},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(StartsWithLetter(name), expected) << name;
}

// The count is the size divided by 1508, rounded down: 3015 bytes give 1 and 3017 give 2. An
// incomplete tail is dropped without an error.
TEST(TSofts, CountIsTheNumberOfWholeRecords)
{
    const std::string twoRecords = BuildCatalog({TRecordFields{}, TRecordFields{}});
    const std::pair<size_t, int> cases[] = {{0, 0}, {1507, 0}, {1508, 1}, {3015, 1}, {3016, 2}, {3017, 2}};
    for (const auto &[size, count] : cases) {
        std::string bytes = (twoRecords + std::string(1508, '\x01')).substr(0, size);
        EXPECT_EQ(LoadBytes(bytes).Count(), count) << size << " bytes";
    }
}

// The three leading bytes would not change the count, since 3019 / 1508 is still 2, so it is the
// titles that prove where reading began.
TEST(TSofts, ReadsFromTheStreamPosition)
{
    TRecordFields a, b;
    a.Title = "A";
    b.Title = "B";
    std::istringstream stream("xyz" + BuildCatalog({a, b}));
    stream.seekg(3);
    TSofts catalog;
    catalog.LoadFromStream(stream);
    ASSERT_EQ(catalog.Count(), 2);
    EXPECT_EQ(catalog.Items(0).Title, "A");
    EXPECT_EQ(catalog.Items(1).Title, "B");
}

// An empty stream is a valid load of no records, not a failure, and records are replaced rather
// than appended.
TEST(TSofts, LoadReplacesTheWholeCatalog)
{
    TSofts catalog = LoadBytes(BuildCatalog({TRecordFields{}, TRecordFields{}, TRecordFields{}}));
    std::istringstream empty("");
    catalog.LoadFromStream(empty);
    EXPECT_EQ(catalog.Count(), 0);
}

// Records are read many at a time: those of every block, and a failure
// deep inside a later block, keep their catalog index.
TEST(TSofts, ManyRecordsKeepTheirIndices)
{
    std::vector<TRecordFields> titles(2500);
    for (size_t i = 0; i < titles.size(); ++i) {
        titles[i].Title = "T" + std::to_string(i);
        titles[i].Price = static_cast<int32_t>(i);
    }
    const TSofts catalog = LoadBytes(BuildCatalog(titles) + std::string(700, 'x'));
    ASSERT_EQ(catalog.Count(), 2500);
    // Looks on both sides of 1024 and 2048, and at the last whole record before the 700 stray
    // bytes.
    for (int i : {0, 1023, 1024, 1025, 2047, 2048, 2499}) {
        EXPECT_EQ(catalog.Items(i).Title, "T" + std::to_string(i));
        EXPECT_EQ(catalog.Items(i).Price, i);
    }

    titles[2049].Genre = 99;  // no genre name anywhere
    const std::string message = ExceptionText([&] { LoadBytes(BuildCatalog(titles)); });
    // The colon closes the number, so a longer one beginning with 2049 would not match.
    EXPECT_NE(message.find("record 2049:"), std::string::npos) << message;
}

// The number identifies a load, not its content: the same bytes loaded again get a new one. It
// must also differ between catalogs, so a counter kept separately in each object would not do.
TEST(TSofts, EveryLoadHasItsOwnNumber)
{
    TSofts first;
    TSofts second;
    EXPECT_EQ(first.LoadNumber(), second.LoadNumber());  // neither loaded
    std::istringstream bytes(BuildCatalog({TRecordFields{}}));
    first.LoadFromStream(bytes);
    // Loading starts at the current position, so the stream has to be rewound before each further
    // load.
    bytes.seekg(0);
    second.LoadFromStream(bytes);
    const uint64_t once = first.LoadNumber();
    EXPECT_NE(once, second.LoadNumber());
    bytes.seekg(0);
    first.LoadFromStream(bytes);
    EXPECT_NE(first.LoadNumber(), once);
}

// Valid indices run from 0 to Count() - 1. The exception is std::out_of_range, a logic_error,
// which ExceptionText would not catch.
TEST(TSofts, ItemsOutsideTheCatalogThrow)
{
    const TSofts catalog = LoadBytes(BuildCatalog({TRecordFields{}, TRecordFields{}}));
    EXPECT_NO_THROW(catalog.Items(1));
    EXPECT_THROW(catalog.Items(-1), std::out_of_range);
    EXPECT_THROW(catalog.Items(2), std::out_of_range);
}

// One byte short of a record is an error here, whereas loading a catalog silently ignores such a
// tail.
TEST(TSoft, ReadRecordNeedsAWholeRecord)
{
    std::istringstream stream(std::string(1507, '\0'));
    TSoft soft;
    EXPECT_THROW(soft.ReadRecord(stream), std::runtime_error);
}

// A folder of its own for each test: two builds' suites may run at once.
class TCatalogFile : public testing::Test {
protected:
    TTempFolder folder_;
    // Refers into folder_, so it must be declared after it: members are initialised in the order
    // of declaration.
    const std::filesystem::path &dir_ = folder_.Path();
};

TEST_F(TCatalogFile, LoadsTheRecordsOfTheFile)
{
    TRecordFields f;
    f.Title = "FILE";
    const std::string path = (dir_ / "DBFile").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary) << BuildCatalog({f, f, f});
    TSofts catalog;
    catalog.LoadFromFile(path);
    ASSERT_EQ(catalog.Count(), 3);
    EXPECT_EQ(catalog.Items(2).Title, "FILE");
}

// A file of many blocks is decoded in two halves at once: every title is the
// stream's, in its place, and of two bad records the first in the file is
// the one named, whichever half finds its own first. The catalog stays as
// it was.
TEST_F(TCatalogFile, ManyBlocksLoadAsTheStreamDoes)
{
    std::vector<TRecordFields> titles(3001);
    for (size_t i = 0; i < titles.size(); ++i) {
        titles[i].Title = "T" + std::to_string(i);
        titles[i].Platform = static_cast<int32_t>(i % 7);
        // Halves are exact in a double, so the dates can be compared for equality below.
        titles[i].ReleaseDate = static_cast<double>(i) + 0.5;
    }
    const std::string path = (dir_ / "DBFile").string();
    std::ofstream(path, std::ios::binary) << BuildCatalog(titles) << std::string(100, 'x');
    TSofts fromFile;
    fromFile.LoadFromFile(path);
    const TSofts fromStream = LoadBytes(BuildCatalog(titles));
    ASSERT_EQ(fromFile.Count(), fromStream.Count());
    for (int i = 0; i < fromFile.Count(); ++i) {
        EXPECT_EQ(fromFile.Items(i).Title, fromStream.Items(i).Title);
        EXPECT_EQ(fromFile.Listed(i).NormalizedTitle, fromStream.Listed(i).NormalizedTitle);
        EXPECT_EQ(fromFile.Listed(i).ReleaseDate, i + 0.5);
    }

    // Each list must be in ascending order, because bad[0] is taken as the record to be named.
    // With a split near the middle, 1501 is met early in the second half, perhaps before the first
    // half reaches record 10.
    for (const std::vector<size_t> &bad : {std::vector<size_t>{2900}, {1400, 2900}, {10, 1501}}) {
        std::vector<TRecordFields> broken = titles;
        for (size_t i : bad)
            broken[i].Genre = 99;  // no genre name anywhere
        std::ofstream(path, std::ios::binary | std::ios::trunc) << BuildCatalog(broken);
        const std::string message = ExceptionText([&] { fromFile.LoadFromFile(path); });
        EXPECT_NE(message.find("record " + std::to_string(bad[0]) + ":"), std::string::npos) << message;
        EXPECT_EQ(fromFile.Count(), 3001);
    }
}

// Paths that are not regular files must be refused by their kind before any reading: /dev/zero,
// for one, never comes to an end. The message has to hold both the path and the reason.
TEST_F(TCatalogFile, FailureNamesThePathAndTheReason)
{
    const std::string fifo = (dir_ / "DBFile").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it to read would wait for ever
    const std::pair<std::string, std::string> cases[] = {
        {(dir_ / "missing").string(), "No such file or directory"},
        {dir_.string(), "it is a folder, not a regular file"},
        {fifo, "it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
    };
    for (const auto &[path, reason] : cases) {
        TSofts catalog;
        // The init-capture gives the structured binding an ordinary name, because before C++20 a
        // lambda cannot capture a structured binding directly.
        const std::string message = ExceptionText([&catalog, &file = path] { catalog.LoadFromFile(file); });
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

}  // namespace
