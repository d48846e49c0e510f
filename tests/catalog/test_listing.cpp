// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RecordBuilder.h"

#include "catalog/Formatting.h"
#include "catalog/MemorySource.h"
#include "catalog/RegularFile.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "catalog/TitleListing.h"
#include "catalog/jstrm.h"
#include "tests/support/GatedSource.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

namespace {

// Bytes of the kinds titles mix: ASCII letters of both cases, half-width
// kana with their sound marks, two-byte characters that fold and that do
// not, and any byte at all.
std::string RandomText(std::mt19937 &random, size_t length)
{
    const std::vector<std::string> pieces = {"a",        "Z",        "q",        " ",       "\xB6",
                                             "\xDE",     "\xDF",     "\xCA",     "\xA6",    "\x82\x60",
                                             "\x82\x81", "\x83\x65", "\x8C\x9F", "\x81\x40"};
    std::string text;
    while (text.size() < length) {
        const size_t pick = random() % (pieces.size() + 1);
        text += pick < pieces.size() ? pieces[pick] : std::string(1, static_cast<char>(random()));
    }
    text.resize(length);
    return text;
}

// A record of every kind the decoding tells apart: genre texts empty (the
// table's), equal to the table's and of their own; media lists of every
// flag; odd dates and numbers; long titles that fold to twice their bytes;
// and picture names whose length byte is above their capacity.
std::string VariedRecord(std::mt19937 &random)
{
    const std::vector<std::string> media = {"10.AVI", "op.avi", "s1.bmp", "x.mpg", ".AVI", "_a.Avi", ""};
    const std::vector<double> dates = {0,    35796, 35796.5, -1, std::nan(""), std::numeric_limits<double>::infinity(),
                                       1e300};
    TRecordFields f;
    f.Title = RandomText(random, random() % 4 == 0 ? 200 + random() % 56 : random() % 60);
    f.Platform = static_cast<int32_t>(random() % 10) - 1;
    f.ReleaseDate = dates[random() % dates.size()];
    f.Price = static_cast<int32_t>(random());
    f.PriceTax = static_cast<int32_t>(random() % 3);
    f.Genre = static_cast<int32_t>(random() % 16) - 1;
    const bool inTable = f.Genre >= 0 && f.Genre < static_cast<int32_t>(GenreNames.size());
    switch (inTable ? random() % 3 : 2) {
    case 0: break;  // empty: the table's
    case 1: f.GenreName = GenreNames[static_cast<size_t>(f.Genre)]; break;
    default: f.GenreName = RandomText(random, 1 + random() % 255); break;
    }
    f.PrevPrice = static_cast<int32_t>(random());
    f.PrevPriceTax = static_cast<int32_t>(random());
    f.RomInfo = RandomText(random, random() % 256);
    f.Description = RandomText(random, random() % 256);
    for (int line = random() % 4; line > 0; --line)
        f.MediaFiles += media[random() % media.size()] + (random() % 2 ? "\r\n" : "\n");
    f.TitlePictureFile = RandomText(random, random() % 65);
    f.CoverFile = RandomText(random, random() % 65);
    f.BackCoverFile = RandomText(random, random() % 66);
    std::string record = BuildRecord(f);
    if (random() % 8 == 0) {
        record[1312] = static_cast<char>(200);  // past the 64 bytes of TitlePictureFile
        record[1442] = static_cast<char>(255);  // past the 65 bytes of BackCoverFile
    }
    return record;
}

TSoft Decoded(const std::string &record)
{
    TSoft soft;
    soft.DecodeRecord(reinterpret_cast<const unsigned char *>(record.data()));
    return soft;
}

// The fields a whole title and a kept title share.
template <typename TTitle>
void ExpectSharedFields(const TTitle &soft, const TSoft &expected, int i)
{
    EXPECT_EQ(soft.Title, expected.Title) << i;
    EXPECT_EQ(soft.GenreName, expected.GenreName) << i;
    EXPECT_EQ(soft.Platform, expected.Platform) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(soft.ReleaseDate), std::bit_cast<uint64_t>(expected.ReleaseDate)) << i;
    EXPECT_EQ(soft.Price, expected.Price) << i;
    EXPECT_EQ(soft.Genre, expected.Genre) << i;
    EXPECT_EQ(soft.HasCM, expected.HasCM) << i;
    EXPECT_EQ(soft.HasDemo, expected.HasDemo) << i;
    EXPECT_EQ(soft.HasGraph, expected.HasGraph) << i;
}

// Every field by the record's layout, and the flags.
void ExpectWhole(const TSoft &soft, const TSoft &expected, int i)
{
    for (const TRecordTextField &field : RecordTextFields)
        EXPECT_EQ(soft.*field.Member, expected.*field.Member) << field.Name << " of " << i;
    for (const TRecordNumberField &field : RecordNumberFields)
        EXPECT_EQ(soft.*field.Member, expected.*field.Member) << field.Name << " of " << i;
    ExpectSharedFields(soft, expected, i);
}

void ExpectListed(const TListedSoft &listed, const TSoft &expected, int i)
{
    ExpectSharedFields(listed, expected, i);
    EXPECT_EQ(listed.NormalizedTitle, NormalizeKeyword(expected.Title)) << i;
    // Of the tax code, what the price's texts read.
    EXPECT_EQ(listed.PriceTax, expected.PriceTax == 1 ? 1 : 0) << i;
    EXPECT_EQ(FormatPrice(listed.Price, listed.PriceTax, true), FormatPrice(expected.Price, expected.PriceTax, true))
        << i;
}

// The catalog keeps part of each title and reads the rest again from its
// record; both together give every field exactly as decoding each record
// whole does, for a file read in two halves and for a stream alike.
TEST(TitleListing, EveryFieldOfEveryTitleAsTheWholeRecordGivesIt)
{
    std::mt19937 random(3001);
    std::vector<std::string> records;
    std::string bytes;
    for (int i = 0; i < 3001; ++i) {
        records.push_back(VariedRecord(random));
        bytes += records.back();
    }
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "DBFile";
    std::ofstream(file, std::ios::binary) << bytes << std::string(1000, 'x');

    TSofts fromFile;
    fromFile.LoadFromFile(file.string());
    TSofts fromStream;
    std::istringstream stream(bytes);
    fromStream.LoadFromStream(stream);
    ASSERT_EQ(fromFile.Count(), 3001);
    ASSERT_EQ(fromStream.Count(), 3001);
    for (int i = 0; i < 3001; ++i) {
        const TSoft expected = Decoded(records[static_cast<size_t>(i)]);
        for (const TSofts *catalog : {&fromFile, &fromStream}) {
            ExpectWhole(catalog->Items(i), expected, i);
            ExpectListed(catalog->Listed(i), expected, i);
        }
    }
}

// Texts of many megabytes fill block after block, and a listing joined to
// the one before it keeps every text in its place; every third title is its
// own folded form, which the listing keeps once.
TEST(TitleListing, TextsStayInPlaceAcrossBlocksAndJoins)
{
    std::mt19937 random(77);
    std::vector<std::string> titles, folded, genres;
    for (int i = 0; i < 6000; ++i) {
        titles.push_back(i % 3 == 0 ? NormalizeKeyword(RandomText(random, 50 + random() % 76))
                                    : RandomText(random, 100 + random() % 156));
        folded.push_back(NormalizeKeyword(titles.back()));
        genres.push_back(RandomText(random, random() % 256));
    }
    size_t ownFolds = 0;
    for (size_t i = 0; i < titles.size(); ++i)
        ownFolds += titles[i] == folded[i];
    EXPECT_GE(ownFolds, 2000u);
    std::array<TTitleListing, 2> parts;
    for (size_t i = 0; i < titles.size(); ++i) {
        TListedSoft title;
        title.Title = titles[i];
        title.NormalizedTitle = folded[i];
        title.GenreName = genres[i];
        title.Genre = static_cast<int32_t>(i);
        title.HasDemo = i % 2 == 0;
        parts[i < 2500 ? 0 : 1].Append(title);
    }
    parts[0].Join(std::move(parts[1]));
    ASSERT_EQ(parts[0].Count(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        const TListedSoft title = parts[0][i];
        EXPECT_EQ(title.Title, titles[i]) << i;
        EXPECT_EQ(title.NormalizedTitle, folded[i]) << i;
        EXPECT_EQ(title.GenreName, genres[i]) << i;
        EXPECT_EQ(title.Genre, static_cast<int32_t>(i));
        EXPECT_EQ(title.HasDemo, i % 2 == 0);
    }
}

// Classes number the distinct numbers of an ordering in ascending order,
// in 8 bits while they are fewer than 255, in 16 while they are fewer than
// 65,535 and in 32 beyond; a date with a fraction of a day has none.
TEST(TitleListing, ClassesFollowTheNumbersInEachWidth)
{
    std::mt19937 random(9);
    std::vector<int32_t> prices(70000);
    for (size_t i = 0; i < prices.size(); ++i)
        prices[i] = static_cast<int32_t>(i) * 3 - 100000;
    std::shuffle(prices.begin(), prices.end(), random);
    TTitleListing listing;
    for (size_t i = 0; i < prices.size(); ++i) {
        TListedSoft title;
        title.Price = prices[i];
        title.Platform = static_cast<int32_t>(i % 5) * 1000;
        title.ReleaseDate = i % 7 == 0 ? 0.5 + static_cast<double>(i) : static_cast<double>(i % 11);
        title.Genre = static_cast<int32_t>(i % 255) - 7;  // 255 classes: one too many for 8 bits
        listing.Append(title);
    }
    listing.ClassTitles();

    const TTitleListing::TClasses &byPrice = listing.Classes(TSoftOrdering::Price);
    ASSERT_EQ(byPrice.Wide.size(), prices.size());
    EXPECT_TRUE(byPrice.Narrow.empty());
    EXPECT_EQ(byPrice.Count, prices.size());
    for (size_t i = 0; i < prices.size(); ++i)
        EXPECT_EQ(byPrice.Wide[i], static_cast<uint32_t>((prices[i] + 100000) / 3)) << i;

    EXPECT_TRUE(byPrice.Tiny.empty());

    const TTitleListing::TClasses &byPlatform = listing.Classes(TSoftOrdering::Platform);
    ASSERT_EQ(byPlatform.Tiny.size(), prices.size());
    EXPECT_TRUE(byPlatform.Narrow.empty());
    EXPECT_EQ(byPlatform.Count, 5u);
    const TTitleListing::TClasses &byDate = listing.Classes(TSoftOrdering::ReleaseDate);
    ASSERT_EQ(byDate.Tiny.size(), prices.size());
    EXPECT_EQ(byDate.Count, 11u);
    EXPECT_TRUE(byDate.Starts.empty());
    const TTitleListing::TClasses &byGenre = listing.Classes(TSoftOrdering::Genre);
    ASSERT_EQ(byGenre.Narrow.size(), prices.size());
    EXPECT_TRUE(byGenre.Tiny.empty());
    EXPECT_TRUE(byGenre.Wide.empty());
    EXPECT_EQ(byGenre.Count, 255u);
    for (size_t i = 0; i < 300; ++i) {
        EXPECT_EQ(byPlatform.Tiny[i], i % 5);
        EXPECT_EQ(byDate.Tiny[i], i % 7 == 0 ? UINT8_MAX : i % 11) << i;
        EXPECT_EQ(byGenre.Narrow[i], i % 255) << i;
    }
}

// A disc file that can be made to fail its reads, as a disc that went away.
class TFailingSource : public TByteSource {
public:
    explicit TFailingSource(std::string bytes) : bytes_(std::move(bytes), "DBFile") {}

    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
    {
        if (Failing)
            throw TFileError(TFileError::Unreadable, Path(), TFileKind::Regular, EIO);
        return bytes_.ReadAt(offset, buffer, size);
    }
    const std::filesystem::path &Path() const override { return bytes_.Path(); }

    bool Failing = false;

private:
    TMemorySource bytes_;
};

TRecordFields Titled(const char *title)
{
    TRecordFields f;
    f.Title = title;
    f.Description = "about " + std::string(title);
    return f;
}

template <typename Action>
TRecordReadError ReadError(Action &&action)
{
    try {
        action();
    } catch (const TRecordReadError &error) {
        return error;
    }
    ADD_FAILURE() << "no TRecordReadError";
    return TRecordReadError(TRecordReadError::Changed, {}, -1, {});
}

// A record that reads differently from what the load kept gives an error
// naming the file and the title's index, never another title; the titles
// kept stay, and the records still as they were read as before.
TEST(TitleReading, AFileThatChangedOrShrankGivesAnErrorNotAnotherTitle)
{
    const TTempFolder folder;
    const std::filesystem::path file = folder.Path() / "DBFile";
    WriteCatalogFile(file, {Titled("A"), Titled("B"), Titled("C")});
    TSofts catalog;
    catalog.LoadFromFile(file.string());

    RewriteRecord(file, 1, Titled("X"));
    TRecordFields sameTitle = Titled("C");
    sameTitle.Description = "rewritten";
    RewriteRecord(file, 2, sameTitle);
    const TRecordReadError changed = ReadError([&] { catalog.Items(1); });
    EXPECT_EQ(changed.Problem, TRecordReadError::Changed);
    EXPECT_EQ(changed.TitleIndex, 1);
    EXPECT_EQ(changed.Path, file);
    EXPECT_NE(std::string(changed.what()).find(file.string()), std::string::npos) << changed.what();
    EXPECT_EQ(catalog.Items(2).Description, "rewritten") << "the same title, read as it is now";
    EXPECT_EQ(catalog.Listed(1).Title, "B");

    std::filesystem::resize_file(file, 1508 + 700);
    EXPECT_EQ(ReadError([&] { catalog.Items(2); }).Problem, TRecordReadError::Changed);
    EXPECT_EQ(catalog.Items(0).Description, "about A");
    EXPECT_EQ(catalog.Count(), 3);
    EXPECT_EQ(catalog.Listed(2).Title, "C");
}

TEST(TitleReading, ADiscThatCannotBeReadGivesAnErrorWithTheSystemsReason)
{
    auto source = std::make_shared<TFailingSource>(BuildCatalog({Titled("A"), Titled("B")}));
    TSofts catalog;
    catalog.LoadFromSource(source);
    source->Failing = true;
    const TRecordReadError unreadable = ReadError([&] { catalog.Items(1); });
    EXPECT_EQ(unreadable.Problem, TRecordReadError::Unreadable);
    EXPECT_EQ(unreadable.Error, EIO);
    EXPECT_EQ(unreadable.TitleIndex, 1);
    EXPECT_EQ(catalog.Listed(1).Title, "B");
    source->Failing = false;
    EXPECT_EQ(catalog.Items(1).Description, "about B");
}

// Titles A0, A1, ... and, where asked, a record whose genre code has no
// genre text anywhere.
std::string ManyTitles(int count, int broken = -1)
{
    std::vector<TRecordFields> titles;
    for (int i = 0; i < count; ++i) {
        titles.push_back(Titled(("A" + std::to_string(i)).c_str()));
        if (i == broken)
            titles.back().Genre = 99;
    }
    return BuildCatalog(titles);
}

// While the kept titles are read in the background, the count, the load's
// number and whole titles answer at once; what reads the kept titles waits
// for them; the end of the reading is told.
TEST(BackgroundLoad, TheCountAndWholeTitlesAnswerWhileTheKeptTitlesAreRead)
{
    auto source = std::make_shared<TGatedSource>(ManyTitles(400));
    TSofts catalog;
    const uint64_t before = catalog.LoadNumber();
    std::promise<std::exception_ptr> ended;
    catalog.StartLoadFromSource(source, [&ended](std::exception_ptr failure) { ended.set_value(failure); });

    EXPECT_EQ(catalog.Count(), 400);
    EXPECT_NE(catalog.LoadNumber(), before);
    EXPECT_EQ(catalog.Items(399).Title, "A399");
    std::future<std::string> listed =
        std::async(std::launch::async, [&] { return std::string(catalog.Listed(7).Title); });
    EXPECT_EQ(listed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "read before the gate";

    source->Open();
    EXPECT_EQ(listed.get(), "A7");
    EXPECT_EQ(ended.get_future().get(), nullptr);
    EXPECT_TRUE(catalog.WaitForListing());
    EXPECT_EQ(catalog.Listed(399).Title, "A399");
}

// A reading that fails is told with the file and the record; the count
// stays, and what reads the kept titles throws that failure.
TEST(BackgroundLoad, AFailedReadingIsToldAndTheKeptTitlesThrowIt)
{
    TSofts catalog;
    std::promise<std::exception_ptr> ended;
    catalog.StartLoadFromSource(std::make_shared<TMemorySource>(ManyTitles(300, 250), "DBFile"),
                                [&ended](std::exception_ptr failure) { ended.set_value(failure); });
    const std::exception_ptr failure = ended.get_future().get();
    ASSERT_NE(failure, nullptr);
    EXPECT_FALSE(catalog.WaitForListing());
    EXPECT_EQ(catalog.Count(), 300);
    try {
        catalog.Listed(0);
        ADD_FAILURE() << "the kept titles were read";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("DBFile"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("record 250:"), std::string::npos) << error.what();
    }
}

// A record that does not decode, read whole before the reading vouched for
// it (still going on, or failed), is the catalog's own damage, not a change
// since the load.
TEST(BackgroundLoad, ABrokenRecordReadBeforeTheReadingReachedItIsUndecodable)
{
    auto source = std::make_shared<TGatedSource>(ManyTitles(40, 0));
    TSofts catalog;
    std::promise<std::exception_ptr> ended;
    catalog.StartLoadFromSource(source, [&ended](std::exception_ptr failure) { ended.set_value(failure); });
    const TRecordReadError whileReading = ReadError([&] { catalog.Items(0); });
    EXPECT_EQ(whileReading.Problem, TRecordReadError::Undecodable);
    EXPECT_EQ(whileReading.TitleIndex, 0);
    source->Open();
    EXPECT_NE(ended.get_future().get(), nullptr);
    EXPECT_EQ(ReadError([&] { catalog.Items(0); }).Problem, TRecordReadError::Undecodable);
    EXPECT_EQ(catalog.Items(1).Title, "A1");
}

// A load begun anew, or the catalog's end, stops a reading still going on:
// its end is never told, and the new load is the catalog.
TEST(BackgroundLoad, ALoadBegunAnewStopsTheReadingBefore)
{
    std::atomic<int> endsOfFirst = 0;
    TSofts catalog;
    // Starts reading the source, then loads three other titles while the
    // source opens.
    const auto loadAnewWhileReading = [&catalog, &endsOfFirst](const std::shared_ptr<TGatedSource> &reading) {
        catalog.StartLoadFromSource(reading, [&endsOfFirst](std::exception_ptr) { ++endsOfFirst; });
        std::thread opener([&reading] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            reading->Open();
        });
        catalog.LoadFromSource(std::make_shared<TMemorySource>(ManyTitles(3), "other"));
        opener.join();
    };

    loadAnewWhileReading(std::make_shared<TGatedSource>(ManyTitles(500)));
    EXPECT_EQ(endsOfFirst, 0);
    EXPECT_EQ(catalog.Count(), 3);
    EXPECT_EQ(catalog.Listed(2).Title, "A2");

    // Stopped while it reads its one block, whose record 40 fails: what it
    // found is not told either.
    loadAnewWhileReading(std::make_shared<TGatedSource>(ManyTitles(50, 40)));
    EXPECT_EQ(endsOfFirst, 0);
    EXPECT_TRUE(catalog.WaitForListing());
    EXPECT_EQ(catalog.Count(), 3);

    {
        auto last = std::make_shared<TGatedSource>(ManyTitles(500));
        TSofts ending;
        ending.StartLoadFromSource(last, [&endsOfFirst](std::exception_ptr) { ++endsOfFirst; });
        last->Open();
    }
    EXPECT_LE(endsOfFirst, 1) << "told at most once, and only before the end";
}

}  // namespace
