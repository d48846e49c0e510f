// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/Tables.h"

#include <gtest/gtest.h>

namespace {

// Sjis turns each UTF-8 literal into the form the tables hold, so the comparison is of encoded
// strings.
TEST(Tables, NamesTables)
{
    const char *genres[] = {"指定なし",
                            "アクションＲＰＧ",
                            "アクションアドベンチャー",
                            "アクションゲーム",
                            "アドベンチャーゲーム",
                            "シミュレーションＲＰＧ",
                            "シミュレーションゲーム",
                            "シューティングゲーム",
                            "スポーツゲーム",
                            "テーブルゲーム",
                            "パズルゲーム",
                            "レースゲーム",
                            "ロールプレイングゲーム",
                            "その他"};
    // The bound is the size of GenreNames, so an entry added there needs its twin in genres at the
    // same index.
    for (size_t k = 0; k < GenreNames.size(); ++k)
        EXPECT_EQ(GenreNames[k], Sjis(genres[k])) << k;
    const char *platforms[] = {"指定なし", "機種Ａ", "機種Ｂ", "機種Ｃ", "機種Ｄ", "機種Ｅ", "機種Ｆ", "機種Ｇ"};
    for (size_t k = 0; k < PlatformNames.size(); ++k)
        EXPECT_EQ(PlatformNames[k], Sjis(platforms[k])) << k;
    EXPECT_EQ(YearNames[0], Sjis("指定なし"));
    EXPECT_EQ(YearNames[1], Sjis("1983年"));
    EXPECT_EQ(YearNames[16], Sjis("1998年"));
    EXPECT_EQ(PriceNames[0], Sjis("指定なし"));
    EXPECT_EQ(PriceNames[1], Sjis("1,000円"));
    EXPECT_EQ(PriceNames[9], Sjis("9,000円"));
}

// An index of -1 and entry 0, 指定なし, both mean no limit: the lower bound drops to 0 and the upper
// one rises to 9999 or 99999.
TEST(Tables, OpenBoundsAtMinusOneAndZero)
{
    for (int k : {-1, 0}) {
        EXPECT_EQ(YearLowerBounds(k), 0);
        EXPECT_EQ(YearUpperBounds(k), 9999);
        EXPECT_EQ(PriceLowerBounds(k), 0);
        EXPECT_EQ(PriceUpperBounds(k), 99999);
    }
}

// Choice k stands for the year or price its name shows, in both bound tables.
TEST(Tables, EachChoiceStandsForItsName)
{
    // Starts at 1 because entry 0 is the open range. For k = 16 the name is 1998年 and both bounds
    // are 1982 + 16 = 1998.
    for (int k = 1; k < static_cast<int>(YearNames.size()); ++k) {
        EXPECT_EQ(YearNames[k], Sjis(std::to_string(YearLowerBounds(k)) + "年")) << k;
        EXPECT_EQ(YearLowerBounds(k), YearUpperBounds(k));
        EXPECT_EQ(YearLowerBounds(k), 1982 + k);
    }
    for (int k = 1; k < static_cast<int>(PriceNames.size()); ++k) {
        // Putting k before ",000円" works while k has one digit: k = 4 gives 4,000円 and bounds of
        // 4000.
        EXPECT_EQ(PriceNames[k], Sjis(std::to_string(k) + ",000円")) << k;
        EXPECT_EQ(PriceLowerBounds(k), PriceUpperBounds(k));
        EXPECT_EQ(PriceLowerBounds(k), 1000 * k);
    }
}

// Probes just past each end: -2 lies below the accepted -1, 17 follows the last year and 10 the
// last price.
TEST(Tables, IndicesOutsideTheTablesReadAsMinusOne)
{
    for (int k : {-2, 17, 1000}) {
        EXPECT_EQ(YearLowerBounds(k), -1);
        EXPECT_EQ(YearUpperBounds(k), -1);
    }
    for (int k : {-2, 10}) {
        EXPECT_EQ(PriceLowerBounds(k), -1);
        EXPECT_EQ(PriceUpperBounds(k), -1);
    }
}

}  // namespace
