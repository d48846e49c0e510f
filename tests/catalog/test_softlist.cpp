// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/EveryTitleSort.h"
#include "catalog/SoftList.h"
#include "catalog/TitleListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

TSofts Catalog(const std::vector<TRecordFields> &titles)
{
    std::istringstream stream(BuildCatalog(titles));
    TSofts catalog;
    catalog.LoadFromStream(stream);
    return catalog;
}

TSofts CatalogOfPlatforms(const std::vector<int32_t> &platforms)
{
    std::vector<TRecordFields> titles;
    for (int32_t platform : platforms) {
        TRecordFields f;
        f.Platform = platform;
        titles.push_back(f);
    }
    return Catalog(titles);
}

// Titles with numbers for the four orderings drawn at random, many of them
// equal under each.
std::vector<TRecordFields> RandomTitles(std::mt19937 &random, size_t count)
{
    std::vector<TRecordFields> titles(count);
    for (TRecordFields &f : titles) {
        f.Platform = static_cast<int32_t>(random() % 7);
        f.Price = static_cast<int32_t>(random() % 300) * 100;
        f.Genre = static_cast<int32_t>(1 + random() % 13);
        f.ReleaseDate = static_cast<double>(30000 + random() % 5000);
    }
    return titles;
}

std::vector<int> Entries(const TSoftList &list)
{
    std::vector<int> entries;
    for (int p = 0; p < list.Count(); ++p)
        entries.push_back(list.IndexAt(p));
    return entries;
}

void SetEntries(TSoftList &list, const std::vector<int> &entries)
{
    list.Reset();
    list.SetCount(static_cast<int>(entries.size()));
    for (size_t p = 0; p < entries.size(); ++p)
        list.SetIndexAt(static_cast<int>(p), entries[p]);
}

// The exchange sort as it is meant: n(n-1)/2 comparisons, exchanging
// neighbours when the comparison answers negative.
std::vector<int> ExchangeSorted(const TSofts &catalog, std::vector<int> entries, const TSoftCompare &compare)
{
    const size_t n = entries.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        for (size_t j = n - 1; j > i; --j) {
            if (compare(catalog.Listed(entries[j - 1]), catalog.Listed(entries[j])) < 0)
                std::swap(entries[j - 1], entries[j]);
        }
    }
    return entries;
}

TEST(TSoftList, StartsAsTheWholeCatalogInOrder)
{
    const TSofts catalog = CatalogOfPlatforms({1, 2, 3});
    TSoftList list(catalog);
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1, 2}));
    list.SetCount(1);
    list.Reset();
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1, 2}));
}

TEST(TSoftList, PositionsOutsideTheListAreAnsweredQuietly)
{
    const TSofts catalog = CatalogOfPlatforms({5, 6});
    TSoftList list(catalog);
    EXPECT_EQ(list.IndexAt(-1), -1);
    EXPECT_EQ(list.IndexAt(2), -1);
    EXPECT_EQ(list.SoftAt(-1), std::nullopt);
    EXPECT_EQ(list.SoftAt(2), std::nullopt);
    list.SetIndexAt(-1, 0);
    list.SetIndexAt(2, 0);
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1}));
    ASSERT_NE(list.SoftAt(1), std::nullopt);
    EXPECT_EQ(list.SoftAt(1)->Platform, 6);
    list.SetIndexAt(0, 1);
    EXPECT_EQ(list.SoftAt(0)->Platform, 6);
}

TEST(TSoftList, SetCountOnlyShortens)
{
    const TSofts catalog = CatalogOfPlatforms({1, 2, 3});
    TSoftList list(catalog);
    list.SetCount(5);
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1, 2}));
    list.SetCount(2);
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1}));
    list.SetCount(-1);
    EXPECT_EQ(list.Count(), 0);
}

TEST(TSoftList, NextAndPreviousByCatalogIndex)
{
    const TSofts catalog = CatalogOfPlatforms({1, 1, 1, 1, 1});
    TSoftList list(catalog);
    SetEntries(list, {3, 0, 4});
    const struct {
        int index, next, prev;
    } cases[] = {{3, 0, -1}, {0, 4, 3}, {4, -1, 0}, {1, -1, -1}, {-1, -1, -1}, {99, -1, -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(list.NextOf(c.index), c.next) << c.index;
        EXPECT_EQ(list.PrevOf(c.index), c.prev) << c.index;
    }
    SetEntries(list, {2});
    EXPECT_EQ(list.NextOf(2), -1);
    EXPECT_EQ(list.PrevOf(2), -1);
}

TEST(TSoftList, EmptyListDoesNothing)
{
    const TSofts catalog;
    TSoftList list(catalog);
    int calls = 0;
    list.Sort([&](const TListedSoft &, const TListedSoft &) { return ++calls; });
    list.Filter([&](const TListedSoft &) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.NextOf(0), -1);
    EXPECT_EQ(list.PrevOf(0), -1);
}

TEST(TSoftList, FilterKeepsOrderAndAsksOncePerEntryInOrder)
{
    const TSofts catalog = CatalogOfPlatforms({10, 11, 12, 13, 14});
    TSoftList list(catalog);
    SetEntries(list, {4, 1, 3, 0, 2});
    std::vector<int32_t> asked;
    list.Filter([&](const TListedSoft &soft) {
        asked.push_back(soft.Platform);
        return soft.Platform % 2 == 0;
    });
    EXPECT_EQ(asked, (std::vector<int32_t>{14, 11, 13, 10, 12}));
    EXPECT_EQ(Entries(list), (std::vector<int>{4, 0, 2}));

    list.Filter([](const TListedSoft &) { return true; });
    EXPECT_EQ(Entries(list), (std::vector<int>{4, 0, 2}));
    list.Filter([](const TListedSoft &) { return false; });
    EXPECT_EQ(list.Count(), 0);
}

// A search of a list long enough to be tested in parts on several threads
// keeps exactly the entries, in their order, that each title's own test
// keeps, the title folded afresh from its text (a title built in memory):
// titles of hiragana, katakana in both widths, Latin letters in both widths
// and cases, and of texts that are their own folded form.
TEST(TSoftList, ASearchInPartsKeepsWhatEachTitlesOwnTestKeeps)
{
    const char *const words[] = {"てにす", "テニス", "ﾃﾆｽ", "ぷよ", "の", "漢字",
                                 "ＡＢＣ", "abc",    "ABC", "ゝ",   "ヽ", "ｶﾞ"};
    std::mt19937 random(150000);
    std::vector<TRecordFields> titles(300);
    for (TRecordFields &f : titles) {
        for (unsigned n = 1 + random() % 4; n > 0; --n)
            f.Title += Sjis(words[random() % std::size(words)]);
        f.Platform = static_cast<int32_t>(random() % 3);
        f.Genre = static_cast<int32_t>(1 + random() % 3);
        f.Price = static_cast<int32_t>(random() % 10) * 1000;
        f.MediaFiles = random() % 2 ? "1CM.AVI" : "";
    }
    const TSofts catalog = Catalog(titles);
    std::vector<int32_t> start(300000);
    for (int32_t &entry : start)
        entry = static_cast<int32_t>(random() % titles.size());

    const struct {
        const char *keyword;
        bool foldKana;
        int32_t platform;
        bool videoOnly;
    } cases[] = {
        {"", false, 0, false},      {"テニス", false, 0, false}, {"てにす", false, 0, false},
        {"てにす", true, 0, false}, {"テニス", true, 0, false},  {"ﾃﾆｽ", true, 2, false},
        {"abc", false, 0, true},    {"ＡＢＣ", true, 1, true},   {"漢字abc", false, 0, false},
        {"ゝ", true, 0, false},     {"ガ", false, 0, false},     {"のぷ", true, 0, false},
        {"スー", true, 0, false},
    };
    for (const auto &c : cases) {
        TFilterRec criteria;
        criteria.Keyword = Sjis(c.keyword);
        criteria.FoldKana = c.foldKana;
        criteria.PlatformFilter = c.platform;
        criteria.VideoOnly = c.videoOnly;
        criteria.YearTo = 9999;
        criteria.PriceTo = 99999;
        TSoftList list(catalog, start);
        list.Filter(TFilterMatcher(criteria));
        std::vector<bool> matches;
        for (int index = 0; index < catalog.Count(); ++index) {
            TListedSoft title = catalog.Listed(index);
            title.NormalizedTitle = {};
            matches.push_back(MatchesCriteria(criteria, title));
        }
        std::vector<int> expected;
        for (const int32_t index : start)
            if (matches[static_cast<size_t>(index)])
                expected.push_back(index);
        EXPECT_EQ(Entries(list), expected) << c.keyword << " " << c.foldKana;
    }
}

// An entry outside the catalog in the last part of a long list is refused
// as one in the first.
TEST(TSoftList, ASearchInPartsRefusesAnEntryOutsideTheCatalog)
{
    const TSofts catalog = CatalogOfPlatforms({1, 2, 3});
    for (const size_t at : {size_t{0}, size_t{299999}}) {
        std::vector<int32_t> entries(300000, 1);
        entries[at] = 3;
        TSoftList list(catalog, entries);
        TFilterRec criteria;
        criteria.YearTo = 9999;
        criteria.PriceTo = 99999;
        EXPECT_THROW(list.Filter(TFilterMatcher(criteria)), std::out_of_range) << at;
    }
}

TEST(TSoftList, SortByPlatformKeepsTiesInOrder)
{
    const TSofts catalog = CatalogOfPlatforms({3, 1, 3, 1});
    TSoftList list(catalog);
    list.Sort(ComparePlatform);
    EXPECT_EQ(Entries(list), (std::vector<int>{1, 3, 0, 2}));
}

TEST(TSoftList, UndecidedDatesAndPricesComeFirst)
{
    std::vector<TRecordFields> titles(4);
    const double dates[] = {35796, 0, 30000, 0};
    const int32_t prices[] = {4800, 0, 0, 500};
    for (int i = 0; i < 4; ++i) {
        titles[i].ReleaseDate = dates[i];
        titles[i].Price = prices[i];
    }
    const TSofts catalog = Catalog(titles);
    TSoftList list(catalog);
    list.Sort(CompareReleaseDate);
    EXPECT_EQ(Entries(list), (std::vector<int>{1, 3, 2, 0}));
    list.Reset();
    list.Sort(ComparePrice);
    EXPECT_EQ(Entries(list), (std::vector<int>{1, 2, 3, 0}));
}

TEST(TSoftList, DatesLessThanADayApartKeepTheirOrder)
{
    std::vector<TRecordFields> titles(3);
    titles[0].ReleaseDate = 100.9;
    titles[1].ReleaseDate = 100.1;
    titles[2].ReleaseDate = 50;
    const TSofts catalog = Catalog(titles);
    TSoftList list(catalog);
    list.Sort(CompareReleaseDate);
    EXPECT_EQ(Entries(list), (std::vector<int>{2, 0, 1}));
}

struct TOrderingCase {
    const char *name;
    TSoftOrdering compare;
    TRecordFields left, right;
    int expectedSign;
};

TRecordFields With(void (*set)(TRecordFields &))
{
    TRecordFields f;
    set(f);
    return f;
}

TEST(Orderings, KeepTheSignWhereTheDifferenceLeavesThe32BitRange)
{
    const TOrderingCase cases[] = {
        {"platform min..max", ComparePlatform, With([](TRecordFields &f) { f.Platform = Int32Min; }),
         With([](TRecordFields &f) { f.Platform = Int32Max; }), 1},
        {"platform max..min", ComparePlatform, With([](TRecordFields &f) { f.Platform = Int32Max; }),
         With([](TRecordFields &f) { f.Platform = Int32Min; }), -1},
        {"price -1..max", ComparePrice, With([](TRecordFields &f) { f.Price = -1; }),
         With([](TRecordFields &f) { f.Price = Int32Max; }), 1},
        {"price max..-2", ComparePrice, With([](TRecordFields &f) { f.Price = Int32Max; }),
         With([](TRecordFields &f) { f.Price = -2; }), -1},
        {"price equal", ComparePrice, With([](TRecordFields &f) { f.Price = Int32Min; }),
         With([](TRecordFields &f) { f.Price = Int32Min; }), 0},
        {"genre min..max", CompareGenre, With([](TRecordFields &f) {
             f.Genre = Int32Min;
             f.GenreName = "g";
         }),
         With([](TRecordFields &f) {
             f.Genre = Int32Max;
             f.GenreName = "g";
         }),
         1},
        {"genre 13..1", CompareGenre, With([](TRecordFields &f) { f.Genre = 13; }),
         With([](TRecordFields &f) { f.Genre = 1; }), -1},
        {"date -1e300..1e300", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = -1e300; }),
         With([](TRecordFields &f) { f.ReleaseDate = 1e300; }), 1},
        {"date inf..0", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = Infinity; }),
         With([](TRecordFields &f) { f.ReleaseDate = 0; }), -1},
        {"date -inf..-1e300", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = -Infinity; }),
         With([](TRecordFields &f) { f.ReleaseDate = -1e300; }), 1},
        {"date inf..inf", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = Infinity; }),
         With([](TRecordFields &f) { f.ReleaseDate = Infinity; }), 0},
        {"date NaN..1", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = std::nan(""); }),
         With([](TRecordFields &f) { f.ReleaseDate = 1; }), 0},
        {"date 1..0.5", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = 1; }),
         With([](TRecordFields &f) { f.ReleaseDate = 0.5; }), 0},
        {"date 1..-0.5", CompareReleaseDate, With([](TRecordFields &f) { f.ReleaseDate = 1; }),
         With([](TRecordFields &f) { f.ReleaseDate = -0.5; }), -1},
    };
    for (const TOrderingCase &c : cases) {
        const TSofts catalog = Catalog({c.left, c.right});
        const int32_t result = c.compare(catalog.Listed(0), catalog.Listed(1));
        EXPECT_EQ((result > 0) - (result < 0), c.expectedSign) << c.name << ": " << result;
    }
}

TEST(Orderings, AreRightKeyMinusLeftKey)
{
    std::vector<TRecordFields> titles(2);
    titles[0].Platform = 2;
    titles[0].ReleaseDate = 35000.75;
    titles[0].Price = 4800;
    titles[0].Genre = 3;
    titles[1].Platform = 7;
    titles[1].ReleaseDate = 35796;
    titles[1].Price = 500;
    titles[1].Genre = 13;
    const TSofts catalog = Catalog(titles);
    const TListedSoft left = catalog.Listed(0);
    const TListedSoft right = catalog.Listed(1);
    EXPECT_EQ(ComparePlatform(left, right), 5);
    EXPECT_EQ(CompareReleaseDate(left, right), 795);
    EXPECT_EQ(CompareReleaseDate(right, left), -795);
    EXPECT_EQ(ComparePrice(left, right), -4300);
    EXPECT_EQ(CompareGenre(left, right), 10);
}

// Random catalogs with few distinct keys (many ties), extreme values among
// them, and random starting orders: the sort must give exactly the exchange
// sort's order for each of the four orderings, by their numbers and, as any
// comparison is sorted, through a TSoftCompare.
TEST(TSoftList, SortGivesTheExchangeSortOrder)
{
    std::mt19937 random(20240601);
    const std::vector<int32_t> ints = {Int32Min, -1, 0, 1, 2, 3, 7, 13, 4800, Int32Max};
    const std::vector<double> dates = {-Infinity, -1e300, -1, 0, 1, 35796, 35797, 1e300, Infinity};
    const std::pair<const char *, TSoftOrdering> orderings[] = {
        {"platform", ComparePlatform},
        {"date", CompareReleaseDate},
        {"price", ComparePrice},
        {"genre", CompareGenre},
    };
    for (int round = 0; round < 60; ++round) {
        const size_t n = std::uniform_int_distribution<size_t>(0, 150)(random);
        const size_t distinct = std::uniform_int_distribution<size_t>(1, ints.size())(random);
        auto pickInt = [&] { return ints[std::uniform_int_distribution<size_t>(0, distinct - 1)(random)]; };
        std::vector<TRecordFields> titles(n);
        for (TRecordFields &f : titles) {
            f.Platform = pickInt();
            f.Price = pickInt();
            f.Genre = pickInt();
            f.GenreName = "g";
            f.ReleaseDate =
                dates[std::uniform_int_distribution<size_t>(0, std::min(distinct, dates.size()) - 1)(random)];
        }
        const TSofts catalog = Catalog(titles);
        std::vector<int> start(n);
        for (size_t i = 0; i < n; ++i)
            start[i] = static_cast<int>(i);
        std::shuffle(start.begin(), start.end(), random);
        start.resize(std::uniform_int_distribution<size_t>(n / 2, n)(random));

        for (const auto &[name, ordering] : orderings) {
            const std::vector<int> expected = ExchangeSorted(catalog, start, ordering);
            TSoftList list(catalog);
            SetEntries(list, start);
            list.Sort(ordering);
            EXPECT_EQ(Entries(list), expected) << name << ", round " << round << ", " << start.size() << " titles";
            SetEntries(list, start);
            list.Sort(TSoftCompare(ordering));
            EXPECT_EQ(Entries(list), expected) << name << " compared, round " << round;
        }
    }
}

// Whole dates as far apart as a double holds them exactly, and beyond: on
// either side of 16-bit and 32-bit spans, negative and positive, in random
// starting orders. The order is the exchange sort's in every case.
TEST(TSoftList, SortByDatesOfEverySpan)
{
    std::mt19937 random(4242);
    const std::vector<std::vector<double>> spans = {
        {-1, 0, 65534},
        {0, 65535, 65536},
        {-70000, -1, 0, 4294967296.0},
        {-3e12, -65537, 0, 65535, 3e12},
        {-4611686018427387904.0, 0, 4611686018427387904.0},  // ±2^62
        {-1, 0, 9223372036854775808.0},                      // 2^63: past the whole keys
        {0, 1, 1e300},
    };
    for (const std::vector<double> &dates : spans) {
        std::vector<TRecordFields> titles(200);
        for (TRecordFields &f : titles)
            f.ReleaseDate = dates[std::uniform_int_distribution<size_t>(0, dates.size() - 1)(random)];
        const TSofts catalog = Catalog(titles);
        std::vector<int> start(titles.size());
        for (size_t i = 0; i < start.size(); ++i)
            start[i] = static_cast<int>(i);
        std::shuffle(start.begin(), start.end(), random);
        TSoftList list(catalog);
        SetEntries(list, start);
        list.Sort(CompareReleaseDate);
        EXPECT_EQ(Entries(list), ExchangeSorted(catalog, start, CompareReleaseDate)) << dates.back();
    }
}

// Thousands of distinct keys, as dates and prices may have: the result is
// still the stable order by key (which the exchange sort gives).
TEST(TSoftList, SortWithThousandsOfDistinctKeys)
{
    std::mt19937 random(99);
    std::vector<TRecordFields> titles(12000);
    for (TRecordFields &f : titles) {
        f.Price = std::uniform_int_distribution<int32_t>(0, 20000)(random);
        f.ReleaseDate = std::uniform_int_distribution<int32_t>(-10000, 10000)(random);
    }
    const TSofts catalog = Catalog(titles);
    for (const auto &ordering : {std::pair<const char *, TSoftOrdering>{"price", ComparePrice},
                                 std::pair<const char *, TSoftOrdering>{"date", CompareReleaseDate}}) {
        const auto &[name, compare] = ordering;
        TSoftList list(catalog);
        list.Sort(compare);
        std::vector<int> expected = Entries(TSoftList(catalog));
        std::stable_sort(expected.begin(), expected.end(), [&, &compare = ordering.second](int a, int b) {
            return compare(catalog.Listed(b), catalog.Listed(a)) < 0;
        });
        EXPECT_EQ(Entries(list), expected) << name;
    }
}

TEST(TSoftList, SortLeavesAPermutationWhateverTheComparisonAnswers)
{
    std::mt19937 random(7);
    const std::pair<size_t, TSoftCompare> cases[] = {
        {97, [&](const TListedSoft &, const TListedSoft &) { return static_cast<int32_t>(random()); }},
        {9000, [&](const TListedSoft &, const TListedSoft &) { return static_cast<int32_t>(random()); }},
        {9000, [](const TListedSoft &, const TListedSoft &) { return -1; }},
        {9000, [](const TListedSoft &, const TListedSoft &) { return 1; }},
    };
    for (const auto &[n, compare] : cases) {
        const TSofts catalog = Catalog(std::vector<TRecordFields>(n));
        TSoftList list(catalog);
        list.Sort(compare);
        std::vector<int> entries = Entries(list);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, Entries(TSoftList(catalog))) << n << " titles";
    }
}

TEST(TSoftList, ComparisonThatThrowsLeavesTheListAsItWas)
{
    const TSofts catalog = CatalogOfPlatforms({4, 3, 2, 1});
    TSoftList list(catalog);
    int calls = 0;
    EXPECT_THROW(list.Sort([&](const TListedSoft &left, const TListedSoft &right) -> int32_t {
        if (++calls == 3)
            throw std::runtime_error("stop");
        return ComparePlatform(left, right);
    }),
                 std::runtime_error);
    EXPECT_EQ(Entries(list), (std::vector<int>{0, 1, 2, 3}));
}

// An entry set outside the catalog is refused by every ordering, and the list
// stays as it was.
TEST(TSoftList, EntryOutsideTheCatalogIsRefusedBySorting)
{
    const TSofts catalog = CatalogOfPlatforms({4, 3, 2, 1});
    for (const TSoftOrdering compare : {ComparePlatform, CompareReleaseDate, ComparePrice, CompareGenre}) {
        TSoftList list(catalog);
        list.SetIndexAt(2, 4);
        EXPECT_THROW(list.Sort(compare), std::out_of_range);
        EXPECT_EQ(Entries(list), (std::vector<int>{0, 1, 4, 3}));
    }
}

// A list long enough to be counted in parts by two threads, of few titles
// taken many times over: the order is the stable one by key, a part's
// titles of a key before the next part's.
TEST(SortByClasses, ALongListSortsInPartsAsInOne)
{
    std::mt19937 random(65536);
    const std::vector<TRecordFields> titles = RandomTitles(random, 60);
    const TSofts catalog = Catalog(titles);
    std::vector<int32_t> start(300000);
    for (int32_t &entry : start)
        entry = static_cast<int32_t>(random() % titles.size());
    for (const TSoftOrdering ordering : {ComparePlatform, CompareReleaseDate, ComparePrice, CompareGenre}) {
        TEntries entries(start.begin(), start.end());
        std::vector<uint32_t> classOf;
        TEntries sorted;
        ASSERT_TRUE(SortByClasses(entries, catalog, ordering, classOf, sorted));
        std::vector<int32_t> expected = start;
        std::stable_sort(expected.begin(), expected.end(), [&catalog, ordering](int32_t a, int32_t b) {
            return ordering(catalog.Listed(b), catalog.Listed(a)) < 0;
        });
        EXPECT_EQ(std::vector<int32_t>(entries.begin(), entries.end()), expected) << int(ordering.Number());
    }
}

// A list of every title, long enough for two threads to fill it from both
// ends, re-sorted through the four orderings and back: each time the order
// the comparison gives, ties in the order before.
TEST(TSoftList, AListOfEveryTitleSortsAsTheComparisonDoes)
{
    std::mt19937 random(70000);
    const TSofts catalog = Catalog(RandomTitles(random, 70000));
    TSoftList list(catalog);
    TSoftList expected(catalog);
    for (const TSoftOrdering ordering :
         {ComparePrice, ComparePlatform, CompareReleaseDate, ComparePrice, CompareGenre, ComparePlatform}) {
        list.Sort(ordering);
        expected.Sort(TSoftCompare(
            [ordering](const TListedSoft &left, const TListedSoft &right) { return ordering(left, right); }));
        ASSERT_EQ(Entries(list), Entries(expected)) << int(ordering.Number());
    }
    // After a search that kept them all, as before.
    list.Filter([](const TListedSoft &) { return true; });
    list.Sort(CompareGenre);
    expected.Sort(TSoftCompare(CompareGenre));
    EXPECT_EQ(Entries(list), Entries(expected));
}

constexpr std::array<TSoftOrdering, 4> Orderings = {ComparePlatform, CompareReleaseDate, ComparePrice, CompareGenre};

// The entries in the stable order of the ordering.
std::vector<int32_t> StablySorted(const TSofts &catalog, std::vector<int32_t> entries, TSoftOrdering ordering)
{
    std::stable_sort(entries.begin(), entries.end(), [&catalog, ordering](int32_t a, int32_t b) {
        return ordering(catalog.Listed(b), catalog.Listed(a)) < 0;
    });
    return entries;
}

// Every catalog index below count, shuffled.
std::vector<int32_t> Shuffled(size_t count, std::mt19937 &random)
{
    std::vector<int32_t> entries(count);
    std::iota(entries.begin(), entries.end(), 0);
    std::shuffle(entries.begin(), entries.end(), random);
    return entries;
}

// Sorting every title, the entries of places and the places of entries are
// worked out from the list as it was, before the pass: every place of a
// shuffled list, in windows that start anywhere in their classes, agrees
// with the pass, and so does the place of every entry.
TEST(EveryTitleSort, EveryPlaceWorkedOutAheadAgreesWithThePass)
{
    std::mt19937 random(3000);
    const TSofts catalog = Catalog(RandomTitles(random, 3000));
    const std::vector<int32_t> entries = Shuffled(3000, random);
    const size_t n = entries.size();
    for (const TSoftOrdering ordering : Orderings) {
        std::vector<int32_t> sorted(n);
        const std::unique_ptr<TEveryTitleSort> sort =
            StartSortingEveryTitle(entries, catalog.Listing(), ordering, sorted);
        ASSERT_NE(sort, nullptr);
        std::vector<int32_t> ahead(n, -1);
        for (size_t first = 0; first < n; first += 7)
            sort->EntriesAt(first, 7, &ahead[first]);
        std::vector<size_t> places(n);
        for (size_t p = 0; p < n; ++p)
            places[p] = sort->PlaceOf(p);
        sort->Complete();

        const std::vector<int32_t> expected = StablySorted(catalog, entries, ordering);
        EXPECT_EQ(sorted, expected) << int(ordering.Number());
        EXPECT_EQ(ahead, expected) << int(ordering.Number());
        size_t misplaced = 0;
        for (size_t p = 0; p < n; ++p)
            misplaced += places[p] >= n || sorted[places[p]] != entries[p];
        EXPECT_EQ(misplaced, 0u) << int(ordering.Number());
    }
}

// A list long enough for the second thread: the places around each
// class's first and last, the list's ends and its middle, worked out while
// the pass goes on, agree with it.
TEST(EveryTitleSort, PlacesWorkedOutWhileTheSecondThreadFillsAgree)
{
    std::mt19937 random(70000);
    const TSofts catalog = Catalog(RandomTitles(random, 70000));
    const std::vector<int32_t> entries = Shuffled(70000, random);
    const size_t n = entries.size();
    for (const TSoftOrdering ordering : {ComparePlatform, ComparePrice}) {
        std::vector<size_t> windows = {0, n / 2, n - 5};
        for (const uint32_t start : catalog.Listing().Classes(ordering.Number()).Starts)
            windows.push_back(std::max<size_t>(start, 3) - 3);
        std::vector<int32_t> sorted(n);
        const std::unique_ptr<TEveryTitleSort> sort =
            StartSortingEveryTitle(entries, catalog.Listing(), ordering, sorted);
        ASSERT_NE(sort, nullptr);
        std::vector<std::vector<int32_t>> ahead;
        for (const size_t first : windows) {
            ahead.emplace_back(std::min<size_t>(6, n - first));
            sort->EntriesAt(first, 6, ahead.back().data());
        }
        const std::vector<size_t> followed = {0, 1, 12345, n / 2, n - 2, n - 1};
        std::vector<size_t> places;
        for (const size_t p : followed)
            places.push_back(sort->PlaceOf(p));
        sort->Complete();

        ASSERT_EQ(sorted, StablySorted(catalog, entries, ordering)) << int(ordering.Number());
        for (size_t w = 0; w < windows.size(); ++w)
            EXPECT_TRUE(
                std::equal(ahead[w].begin(), ahead[w].end(), sorted.begin() + static_cast<std::ptrdiff_t>(windows[w])))
                << int(ordering.Number()) << " window at " << windows[w];
        for (size_t k = 0; k < followed.size(); ++k)
            EXPECT_EQ(sorted[places[k]], entries[followed[k]]) << int(ordering.Number()) << " entry " << followed[k];
    }
}

// A re-sort of every title answers at once where the title that stood at a
// place went, and the rows asked ahead while it goes on; a copy, and
// whatever reads the list after, sees the whole order. A list dropped
// while it sorts goes cleanly.
TEST(TSoftList, AReSortOfEveryTitleAnswersAheadAndIsWholeForWhateverReadsIt)
{
    std::mt19937 random(70001);
    const TSofts catalog = Catalog(RandomTitles(random, 70000));
    TSoftList list(catalog);
    TSoftList expected(catalog);
    for (const TSoftOrdering ordering : {ComparePrice, CompareReleaseDate, ComparePlatform}) {
        const int32_t followed = list.IndexAt(12345);
        const int moved = list.Sort(ordering, 12345);
        list.Preview(60000, 20);
        std::vector<int> ahead;
        for (int p = 60000; p < 60020; ++p)
            ahead.push_back(list.IndexAt(p));
        const TSoftList copy = list;
        expected.Sort(TSoftCompare(ordering));
        const std::vector<int> whole = Entries(expected);
        EXPECT_EQ(Entries(copy), whole) << int(ordering.Number());
        EXPECT_EQ(ahead, std::vector<int>(whole.begin() + 60000, whole.begin() + 60020)) << int(ordering.Number());
        EXPECT_EQ(list.IndexAt(moved), followed) << int(ordering.Number());
        EXPECT_EQ(Entries(list), whole) << int(ordering.Number());
    }
    list.Sort(CompareGenre);
    list.Filter([](const TListedSoft &title) { return title.Platform != 3; });
    expected.Sort(TSoftCompare(CompareGenre));
    expected.Filter([](const TListedSoft &title) { return title.Platform != 3; });
    EXPECT_EQ(Entries(list), Entries(expected));

    TSoftList dropped(catalog);
    dropped.Sort(CompareReleaseDate);
}

// Sort answers the first place of the title that stood at the place it is
// given, whichever way the list sorts; none for a place outside the list.
TEST(TSoftList, SortAnswersWhereTheFollowedTitleWent)
{
    const TSofts catalog = CatalogOfPlatforms({3, 1, 2, 1, 3});
    const struct {
        const char *list;
        std::vector<int> entries;  // empty: every title
        int follow;
        int expected;
    } cases[] = {
        {"every title", {}, 0, 3},                                         // 1, 3, 2, 0, 4
        {"every title", {}, 4, 4}, {"a title twice", {0, 2, 0, 4}, 2, 1},  // 2, 0, 0, 4: the first place of title 0
        {"outside", {}, 5, -1},    {"outside", {}, -1, -1},
    };
    for (const auto &c : cases) {
        TSoftList list(catalog);
        if (!c.entries.empty())
            SetEntries(list, c.entries);
        EXPECT_EQ(list.Sort(ComparePlatform, c.follow), c.expected) << c.list << " " << c.follow;
    }
}

// A list as long as the catalog that is not every title once (an entry set
// twice, one dropped by a search and the list filled up again) sorts as
// the comparison does, never writing past a class's places.
TEST(TSoftList, AListAsLongAsTheCatalogWithATitleTwiceSortsAsTheComparisonDoes)
{
    const TSofts catalog = CatalogOfPlatforms({3, 1, 2, 1, 3});
    TSoftList list(catalog);
    list.SetIndexAt(1, 0);
    list.Sort(ComparePlatform);
    EXPECT_EQ(Entries(list), (std::vector<int>{3, 2, 0, 0, 4}));
}

// An entry outside the catalog, or a date without a class, in the last part
// of a long list leaves the list as it was.
TEST(SortByClasses, TheLastPartRefusesAsTheFirstDoes)
{
    std::vector<TRecordFields> titles(3);
    titles[2].ReleaseDate = 10.5;  // less than a day from 10 and 11: no class
    const TSofts catalog = Catalog(titles);
    std::vector<int32_t> start(100000, 1);
    start[0] = 0;
    std::vector<uint32_t> classOf;
    TEntries sorted;

    TEntries entries(start.begin(), start.end());
    entries.back() = 3;
    EXPECT_THROW(SortByClasses(entries, catalog, ComparePlatform, classOf, sorted), std::out_of_range);
    EXPECT_EQ(entries.back(), 3);
    EXPECT_EQ(entries.front(), 0);

    entries.assign(start.begin(), start.end());
    entries.back() = 2;
    EXPECT_FALSE(SortByClasses(entries, catalog, CompareReleaseDate, classOf, sorted));
    EXPECT_EQ(entries.back(), 2);
    EXPECT_EQ(entries.front(), 0);
    EXPECT_TRUE(SortByClasses(entries, catalog, ComparePlatform, classOf, sorted));
}

// Whoever shows a list hears of every change once it is made, and after a
// re-sort where the title at its followed position went, also while a sort
// of every title goes on.
TEST(TSoftList, TellsItsWatcherOfEveryChangeAndWhereTheFollowedTitleWent)
{
    const TSofts catalog = CatalogOfPlatforms({3, 1, 2, 1, 3});
    TSoftList list(catalog);
    std::vector<TListChange> heard;
    std::vector<int> counts;
    int followed = 0;
    list.Watch(TListWatcher{[&followed] { return followed; },
                            [&](const TListChange &change) {
                                heard.push_back(change);
                                counts.push_back(list.Count());
                            }});
    // Title 0 (platform 3) stands at 0 and goes to the end of the platforms' order.
    list.Sort(ComparePlatform);
    list.Filter([](const TListedSoft &title) { return title.Platform != 2; });
    followed = 1;
    EXPECT_EQ(list.IndexAt(1), 3);
    // A followed position outside the list follows nothing.
    list.Sort(CompareGenre, 0);
    list.SetCount(2);
    followed = 7;
    list.Sort(ComparePlatform);
    list.Reset();
    list.SetIndexAt(0, 4);
    ASSERT_EQ(heard.size(), 7U);
    EXPECT_TRUE(heard[0].Sorted);
    EXPECT_EQ(list.IndexAt(0), 4);
    EXPECT_FALSE(heard[1].Sorted);
    EXPECT_EQ(counts[1], 4);
    EXPECT_TRUE(heard[2].Sorted);
    EXPECT_FALSE(heard[3].Sorted);
    EXPECT_EQ(counts[3], 2);
    EXPECT_TRUE(heard[4].Sorted);
    EXPECT_EQ(heard[4].Followed, -1);
    EXPECT_FALSE(heard[5].Sorted);
    EXPECT_EQ(counts[5], 5);
    EXPECT_FALSE(heard[6].Sorted);
    // Where they went, by title.
    TSoftList again(catalog);
    again.Sort(ComparePlatform);
    EXPECT_EQ(again.IndexAt(heard[0].Followed), 0);

    // A copy is watched by no one: the list's watcher hears only its own changes.
    TSoftList copy = list;
    copy.Reset();
    EXPECT_EQ(heard.size(), 7U);

    // A refill is told once, after it.
    {
        const TListChanges refill(list);
        list.Reset();
        list.Filter([](const TListedSoft &soft) { return soft.Platform == 1; });
        EXPECT_EQ(heard.size(), 7U);
    }
    ASSERT_EQ(heard.size(), 8U);
    EXPECT_FALSE(heard[7].Sorted);
    EXPECT_EQ(counts[7], 2);
    // Not while an exception leaves it: none is told after a failed change.
    EXPECT_THROW(
        {
            const TListChanges refill(list);
            list.Reset();
            throw std::runtime_error("refill");
        },
        std::runtime_error);
    EXPECT_EQ(heard.size(), 8U);
    list.Reset();
    EXPECT_EQ(heard.size(), 9U);

    std::mt19937 random(31003);
    const TSofts many = Catalog(RandomTitles(random, 70000));
    TSoftList every(many);
    TListChange sorted;
    every.Watch(TListWatcher{[] { return 4321; }, [&sorted](const TListChange &change) { sorted = change; }});
    const int32_t title = every.IndexAt(4321);
    every.Sort(CompareReleaseDate);
    ASSERT_TRUE(sorted.Sorted);
    EXPECT_EQ(every.IndexAt(sorted.Followed), title);
}

// What a list shows whoever reads it, one title at a time: every reading of
// a copy, so that the list itself stays as it is.
void ExpectSameList(const TSoftList &list, const TSoftList &reference, int titles, const std::string &step)
{
    ASSERT_EQ(list.Count(), reference.Count()) << step;
    EXPECT_EQ(Entries(list), Entries(reference)) << step;
    for (int p = -1; p <= list.Count(); ++p) {
        ASSERT_EQ(list.SoftAt(p).has_value(), reference.SoftAt(p).has_value()) << step << " at " << p;
        if (list.SoftAt(p)) {
            EXPECT_EQ(list.SoftAt(p)->Price, reference.SoftAt(p)->Price) << step << " at " << p;
        }
    }
    for (int32_t index = -1; index <= titles; ++index) {
        EXPECT_EQ(list.PositionOf(index), reference.PositionOf(index)) << step << " of " << index;
        EXPECT_EQ(list.NextOf(index), reference.NextOf(index)) << step << " of " << index;
        EXPECT_EQ(list.PrevOf(index), reference.PrevOf(index)) << step << " of " << index;
    }
    const TSoftList copy = list;
    const std::span<const int32_t> indices = copy.Indices();
    EXPECT_EQ(std::vector<int>(indices.begin(), indices.end()), Entries(reference)) << step;
}

// The list of every title in catalog order keeps no entries until something
// changes them: under every change, one after the other, it answers as a
// list given those entries, and so do its copies.
TEST(TSoftList, TheCatalogInOrderAnswersAsTheListOfItsEntries)
{
    std::mt19937 random(1709);
    const int titles = 250;
    std::vector<TRecordFields> fields = RandomTitles(random, titles);
    const TSofts catalog = Catalog(fields);
    std::vector<int32_t> inOrder(titles);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    TFilterRec dearer;
    dearer.PriceFrom = 20000;
    const TFilterMatcher dearerTitles(dearer);
    const struct {
        const char *name;
        std::function<int(TSoftList &list)> change;  // answers what the change answers, or 0
    } changes[] = {
        {"reset",
         [](TSoftList &list) {
             list.Reset();
             return 0;
         }},
        {"shortened",
         [](TSoftList &list) {
             list.SetCount(titles - 3);
             return 0;
         }},
        {"not lengthened",
         [](TSoftList &list) {
             list.SetCount(titles + 3);
             return 0;
         }},
        {"emptied",
         [](TSoftList &list) {
             list.SetCount(0);
             return 0;
         }},
        {"an entry replaced",
         [](TSoftList &list) {
             list.SetIndexAt(5, 9);
             return 0;
         }},
        {"an entry set to itself",
         [](TSoftList &list) {
             list.SetIndexAt(5, list.IndexAt(5));
             return 0;
         }},
        {"sorted by date", [](TSoftList &list) { return list.Sort(CompareReleaseDate, 12345); }},
        {"sorted by genre", [](TSoftList &list) { return list.Sort(CompareGenre, titles - 1); }},
        {"sorted by comparing prices",
         [](TSoftList &list) {
             list.Sort(TSoftCompare(ComparePrice));
             return 0;
         }},
        {"searched",
         [&](TSoftList &list) {
             list.Filter(dearerTitles);
             return 0;
         }},
        {"searched, keeping all",
         [](TSoftList &list) {
             list.Filter([](const TListedSoft &) { return true; });
             return 0;
         }},
        {"filtered by index",
         [](TSoftList &list) {
             list.FilterIndices([](int32_t index) { return index % 3 != 0; });
             return 0;
         }},
    };
    for (const auto &first : changes) {
        for (const auto &then : changes) {
            TSoftList list(catalog);
            TSoftList reference(catalog, inOrder);
            const std::string step = std::string(first.name) + ", then " + then.name;
            ExpectSameList(list, reference, titles, "at first");
            EXPECT_EQ(first.change(list), first.change(reference)) << first.name;
            ExpectSameList(list, reference, titles, first.name);
            const TSoftList copy = list;
            EXPECT_EQ(then.change(list), then.change(reference)) << step;
            ExpectSameList(list, reference, titles, step);
            ExpectSameList(copy, TSoftList(catalog, Entries(copy)), titles, step + ", a copy before");
            TSoftList assigned(catalog, {1, 2});
            assigned = copy;
            EXPECT_EQ(Entries(assigned), Entries(copy)) << step;
        }
    }
}

// A list keeps the titles it was given when the catalog is read anew.
TEST(TSoftList, TheCatalogInOrderKeepsItsTitlesAcrossANewReading)
{
    TSofts catalog = CatalogOfPlatforms({1, 2, 3});
    const TSoftList list(catalog);
    std::istringstream more(BuildCatalog(std::vector<TRecordFields>(5)));
    catalog.LoadFromStream(more);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.PositionOf(4), -1);
    EXPECT_EQ(list.NextOf(2), -1);
}

}  // namespace
