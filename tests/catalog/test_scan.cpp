// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/FilterRec.h"
#include "catalog/MemorySource.h"
#include "catalog/RegularFile.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace {

std::string Titled(const char *title)
{
    TRecordFields fields;
    fields.Title = Sjis(title);
    return BuildRecord(fields);
}

// Title i is a tennis title, in one of its spellings, when i % 7 == 0.
std::string Catalog(size_t titles)
{
    // The first two spellings are katakana, half-width and full-width; the third is hiragana,
    // which the tests expect only a kana-folding search to find. The spellings take turns: title 0
    // has the first, 7 the second, 14 the third, 21 the first again.
    const std::string spellings[] = {Titled("ﾃﾆｽ"), Titled("スーパーテニス"), Titled("てにす")};
    const std::string other = Titled("スーパー野球");
    std::string bytes;
    for (size_t i = 0; i < titles; ++i)
        bytes += i % 7 == 0 ? spellings[i / 7 % 3] : other;
    return bytes;
}

// The keyword is full-width katakana, so foldKana decides whether the hiragana spelling matches.
// The year and price bounds taken at 0 must admit the records' default date and price, or expected
// titles would be missing.
TFilterRec Tennis(bool foldKana)
{
    TFilterRec criteria;
    criteria.Keyword = Sjis("テニス");
    criteria.FoldKana = foldKana;
    criteria.YearFrom = YearLowerBounds(0);
    criteria.YearTo = YearUpperBounds(0);
    criteria.PriceFrom = PriceLowerBounds(0);
    criteria.PriceTo = PriceUpperBounds(0);
    return criteria;
}

// The scan's parts, one after another.
std::vector<int32_t> Found(const TByteSource &source, const TFilterRec &criteria, int threads)
{
    // Each part has its own vector, made before the scan starts, so the callback takes no lock
    // when several threads report at once. Joining them by part number gives an order that does
    // not depend on which thread finished first.
    std::vector<std::vector<int32_t>> parts(static_cast<size_t>(TSofts::ScanParts(source)));
    EXPECT_TRUE(TSofts::ScanSource(
        source, TFilterMatcher(criteria),
        [&](int part, int32_t index, const TListedSoft &) { parts[static_cast<size_t>(part)].push_back(index); }, {},
        threads));
    std::vector<int32_t> found;
    for (const std::vector<int32_t> &part : parts)
        found.insert(found.end(), part.begin(), part.end());
    return found;
}

TEST(TScan, ThePartsInOrderHoldTheTitlesFoundInFileOrder)
{
    const size_t titles = 3000;
    const TMemorySource source(Catalog(titles), "DBFile");
    ASSERT_GE(TSofts::ScanParts(source), 16) << "more blocks than threads";
    std::vector<int32_t> tennis, folded;
    for (size_t i = 0; i < titles; ++i) {
        // Titles 14, 35, 56 and so on are hiragana, so tennis begins 0, 7, 21, 28 while folded
        // begins 0, 7, 14, 21.
        if (i % 7 == 0 && i / 7 % 3 != 2)
            tennis.push_back(static_cast<int32_t>(i));
        if (i % 7 == 0)
            folded.push_back(static_cast<int32_t>(i));
    }
    for (const int threads : {1, 3, 8}) {
        EXPECT_EQ(Found(source, Tennis(false), threads), tennis) << threads;
        EXPECT_EQ(Found(source, Tennis(true), threads), folded) << threads;
    }
    EXPECT_EQ(TSofts::ScanParts(TMemorySource({}, "DBFile")), 0);
}

// A disc that fails its reads from some offset on, as a damaged one, and
// counts the reads asked of it.
class TDamagedSource : public TByteSource {
public:
    TDamagedSource(std::string bytes, uint64_t damagedFrom)
        : bytes_(std::move(bytes), "DBFile"), damagedFrom_(damagedFrom)
    {
    }

    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
    {
        ++Reads;
        // Only the start of a read counts: one that begins before the damage and runs into it
        // still succeeds.
        if (offset >= damagedFrom_)
            throw TFileError(TFileError::Unreadable, Path(), TFileKind::Regular, EIO);
        return bytes_.ReadAt(offset, buffer, size);
    }
    const std::filesystem::path &Path() const override { return bytes_.Path(); }

    // Mutable because ReadAt is const, atomic because the scan's threads share the source; failed
    // reads are counted too.
    mutable std::atomic<int> Reads = 0;

private:
    TMemorySource bytes_;
    uint64_t damagedFrom_;
};

// The failure of the first damaged block is told, and the blocks after it
// are not read.
TEST(TScan, ADamagedBlockEndsTheScanWithoutReadingTheRest)
{
    const size_t titles = 8000;
    const std::string bytes = Catalog(titles);
    // A twentieth of 8000 equal records puts the damage exactly at record 400.
    const TDamagedSource source(bytes, bytes.size() / 20);
    const int blocks = TSofts::ScanParts(source);
    ASSERT_GE(blocks, 80);
    std::string failure;
    try {
        TSofts::ScanSource(
            source, TFilterMatcher(Tennis(false)), [](int, int32_t, const TListedSoft &) {}, {}, 4);
    } catch (const std::runtime_error &error) {
        failure = error.what();
    }
    EXPECT_NE(failure.find("cannot read catalog file DBFile: record "), std::string::npos) << failure;
    EXPECT_NE(failure.find("Input/output error"), std::string::npos) << failure;
    // The first record of the first block that starts in the damage.
    const size_t record = std::stoul(failure.substr(failure.find("record ") + 7));
    // The average number of records in a block, plus one for the remainder: 80 blocks would give
    // 101, and the next two checks would then accept records 400 to 500.
    const size_t blockRecords = titles / static_cast<size_t>(blocks) + 1;
    EXPECT_GE(record * TSoft::RecordSize, bytes.size() / 20) << failure;
    EXPECT_LT((record - blockRecords) * TSoft::RecordSize, bytes.size() / 20) << failure;
    // Blocks before the damage, and those other threads have already begun, may still be read, so
    // this is a loose bound and not an exact count.
    EXPECT_LT(source.Reads, blocks / 2) << "of " << blocks;
}

}  // namespace
