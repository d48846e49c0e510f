// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"
#include "catalog/Tables.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Day counts: 33025 is 1 June 1990, 0 undecided (1899), 31048 and 31148 in
// 1985, 36160 is 31 December 1998, 30317 is 1 January 1983, 34881 in 1995.
const TSearchTitle Titles[] = {
    {"テニスキング", 1, 8, 33025, 4800, "op.avi"},
    {"ﾃﾆｽ ｸﾗﾌﾞ", 2, 8, 0, 0, ""},
    {"ABC Quest", 3, 12, 31048, 6800, "s1.bmp"},
    {"ａｂｃパズル", 3, 10, 36160, 9000, ""},
    {"abcの冒険", 7, 13, 30317, 1000, "1.avi"},
    {"マイナス", 1, 1, 34881, -1, "op.avi"},
    {"アイウ", 4, 2, 31148, 3000, ""},
};

// Loads the seven titles through a built catalog stream, so each match runs on titles as the
// catalog lists them, not on hand-filled ones. Expected results are indices into Titles, whose
// order the loaded catalog keeps.
class TMatching : public testing::Test {
protected:
    // Runs before each TEST_F, so a test starts from a newly loaded catalog.
    void SetUp() override
    {
        std::istringstream stream(BuildCatalog(SearchRecords(Titles)));
        catalog_.LoadFromStream(stream);
    }

    // Asks MatchesCriteria about one title after another. The indices come out ascending, and
    // comparing vectors heeds order, so expected lists must be ascending too.
    std::vector<int> Found(const TFilterRec &criteria) const
    {
        std::vector<int> found;
        for (int i = 0; i < catalog_.Count(); ++i) {
            if (MatchesCriteria(criteria, catalog_.Listed(i)))
                found.push_back(i);
        }
        return found;
    }

    TSofts catalog_;
};

// The criteria of a search page left untouched.
TFilterRec Untouched()
{
    // Fields not set here keep the defaults of TFilterRec. The bounds at index 0 let through an
    // undecided year and a price of 0, but not the price of -1, which is why index 5 is absent
    // from the untouched result.
    TFilterRec c;
    c.YearFrom = YearLowerBounds(0);
    c.YearTo = YearUpperBounds(0);
    c.PriceFrom = PriceLowerBounds(0);
    c.PriceTo = PriceUpperBounds(0);
    return c;
}

struct TCriteriaCase {
    const char *name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(TFilterRec &);
    std::vector<int> found;
};

TEST_F(TMatching, EachCriterion)
{
    const TCriteriaCase cases[] = {
        {"untouched", [](TFilterRec &) {}, {0, 1, 2, 3, 4, 6}},
        {"lower year", [](TFilterRec &c) { c.YearFrom = 1990; }, {0, 3}},
        {"upper year keeps undecided", [](TFilterRec &c) { c.YearTo = 1985; }, {1, 2, 4, 6}},
        {"one year", [](TFilterRec &c) { c.YearFrom = c.YearTo = 1985; }, {2, 6}},
        {"years crossed",
         [](TFilterRec &c) {
             // Crossed bounds are not swapped: 1985 to 1990 would find titles 0, 2 and 6.
             c.YearFrom = 1990;
             c.YearTo = 1985;
         },
         {}},
        {"lower price drops undecided", [](TFilterRec &c) { c.PriceFrom = 1000; }, {0, 2, 3, 4, 6}},
        {"one price", [](TFilterRec &c) { c.PriceFrom = c.PriceTo = 1000; }, {4}},
        {"prices crossed",
         [](TFilterRec &c) {
             // The price 4800 of title 0 lies between 4000 and 5000, so swapped bounds would show
             // up here as a match.
             c.PriceFrom = 5000;
             c.PriceTo = 4000;
         },
         {}},
        {"negative prices",
         [](TFilterRec &c) {
             // Lowering PriceFrom to -1 lets title 5 in, and PriceTo at -1 keeps out the prices of
             // 0 and above.
             c.PriceFrom = -1;
             c.PriceTo = -1;
         },
         {5}},
        {"genre 13", [](TFilterRec &c) { c.GenreFilter = 13; }, {4}},
        {"genre -1 is any", [](TFilterRec &c) { c.GenreFilter = -1; }, {0, 1, 2, 3, 4, 6}},
        {"platform 3", [](TFilterRec &c) { c.PlatformFilter = 3; }, {2, 3}},
        {"platform -1 is any", [](TFilterRec &c) { c.PlatformFilter = -1; }, {0, 1, 2, 3, 4, 6}},
        {"video", [](TFilterRec &c) { c.VideoOnly = true; }, {0, 2, 4}},
        {"video and genre",
         [](TFilterRec &c) {
             // Criteria must all hold. Video alone keeps 0, 2 and 4, genre 8 alone keeps 0 and 1,
             // so only 0 is left.
             c.VideoOnly = true;
             c.GenreFilter = 8;
         },
         {0}},
        {"half-width kana keyword", [](TFilterRec &c) { c.Keyword = Sjis("ﾃﾆｽ"); }, {0, 1}},
        {"full-width kana keyword", [](TFilterRec &c) { c.Keyword = Sjis("テニス"); }, {0, 1}},
        {"lower-case keyword", [](TFilterRec &c) { c.Keyword = "abc"; }, {2, 3, 4}},
        {"full-width keyword", [](TFilterRec &c) { c.Keyword = Sjis("ＡＢＣ"); }, {2, 3, 4}},
        {"only on character boundaries", [](TFilterRec &c) { c.Keyword = "a"; }, {2, 3, 4}},
        {"hiragana does not find katakana", [](TFilterRec &c) { c.Keyword = Sjis("てにす"); }, {}},
        {"keyword with criteria",
         [](TFilterRec &c) {
             // Title 1 has no release date and counts as 1899, so the upper year of 1990 keeps it.
             c.Keyword = Sjis("ｸﾗﾌﾞ");
             c.GenreFilter = 8;
             c.YearTo = 1990;
         },
         {1}},
        {"keyword that no title has", [](TFilterRec &c) { c.Keyword = "XYZ"; }, {}},
    };
    for (const TCriteriaCase &c : cases) {
        // Made anew for each case, so that no change carries over into the next.
        TFilterRec criteria = Untouched();
        c.change(criteria);
        EXPECT_EQ(Found(criteria), c.found) << c.name;
        // One matcher, built after the change is made, serves both the title-by-title comparison
        // and the list, so all three ways of filtering must agree.
        const TFilterMatcher matcher(criteria);
        for (int i = 0; i < catalog_.Count(); ++i)
            EXPECT_EQ(matcher(catalog_.Listed(i)), MatchesCriteria(criteria, catalog_.Listed(i))) << c.name;
        // A list tests the numbers of its titles' rows before the keyword.
        TSoftList list(catalog_);
        list.Filter(matcher);
        EXPECT_EQ(std::vector<int>(list.Indices().begin(), list.Indices().end()), c.found) << c.name;
    }
}

TEST(Matching, TitleBuiltInMemoryIsFoldedAtMatchTime)
{
    const std::string text = Sjis("ﾃﾆｽ");
    TListedSoft title;
    // NormalizedTitle is left unset, so the half-width title can equal the full-width keyword only
    // if matching folds Title itself.
    title.Title = text;
    title.Price = 0;
    TFilterRec criteria = Untouched();
    criteria.Keyword = Sjis("テニス");
    EXPECT_TRUE(MatchesCriteria(criteria, title));
}

}  // namespace
