// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Tables.h"

namespace {

// Texts are CP932 bytes; the comment beside each gives the characters.
const std::string AnyChoice = "\x8e\x77\x92\xe8\x82\xc8\x82\xb5";  // 指定なし
const std::string YearSuffix = "\x94\x4e";                         // 年
const std::string YenSuffix = "\x89\x7e";                          // 円

// Item k stands for the year FirstYear - 1 + k, so the choices run from 1983 to 1998. YearChoices
// is also the last index the year bounds accept, and the array size 17 here and in Tables.h is
// this count plus entry 0.
constexpr int FirstYear = 1983;
constexpr int YearChoices = 16;
// The price labels spell the thousands as text, so changing this step alone would make them
// disagree with the bounds.
constexpr int PriceStep = 1000;
constexpr int PriceChoices = 9;

std::array<std::string, 17> MakeYearNames()
{
    // Only entry 0 is set here; the loop must fill the other 16, or they stay empty strings.
    std::array<std::string, 17> names{AnyChoice};
    for (int k = 1; k <= YearChoices; ++k)
        names[k] = std::to_string(FirstYear - 1 + k) + YearSuffix;
    return names;
}

std::array<std::string, 10> MakePriceNames()
{
    std::array<std::string, 10> names{AnyChoice};
    for (int k = 1; k <= PriceChoices; ++k)
        names[k] = std::to_string(k) + ",000" + YenSuffix;
    return names;
}

// Entry k >= 1 of a bound table; entries -1 and 0 are `open`; any other
// index reads as -1.
int32_t Bound(int itemIndex, int lastIndex, int32_t open, int32_t first, int32_t step)
{
    // Tested before the open case, so that -2 gives -1 and not `open`.
    if (itemIndex < -1 || itemIndex > lastIndex)
        return -1;
    if (itemIndex <= 0)
        return open;
    // Entry 1 is `first` itself: year item 16 gives 1983 + 1 * 15 = 1998, price item 9 gives 1000
    // + 1000 * 8 = 9000.
    return first + step * (itemIndex - 1);
}

}  // namespace

// The position is the genre code. TTitleListing drops a genre text equal to its entry here and
// later hands out a view of the entry instead.
const std::array<std::string, 14> GenreNames = {
    AnyChoice,
    "\x83\x41\x83\x4e\x83\x56\x83\x87\x83\x93\x82\x71\x82\x6f\x82\x66",  // アクションＲＰＧ
    "\x83\x41\x83\x4e\x83\x56\x83\x87\x83\x93\x83\x41\x83\x68\x83\x78\x83\x93\x83\x60\x83\x83\x81\x5b",  // アクションアドベンチャー
    "\x83\x41\x83\x4e\x83\x56\x83\x87\x83\x93\x83\x51\x81\x5b\x83\x80",                  // アクションゲーム
    "\x83\x41\x83\x68\x83\x78\x83\x93\x83\x60\x83\x83\x81\x5b\x83\x51\x81\x5b\x83\x80",  // アドベンチャーゲーム
    "\x83\x56\x83\x7e\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x87\x83\x93\x82\x71\x82\x6f\x82\x66",  // シミュレーションＲＰＧ
    "\x83\x56\x83\x7e\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x87\x83\x93\x83\x51\x81\x5b\x83\x80",  // シミュレーションゲーム
    "\x83\x56\x83\x85\x81\x5b\x83\x65\x83\x42\x83\x93\x83\x4f\x83\x51\x81\x5b\x83\x80",  // シューティングゲーム
    "\x83\x58\x83\x7c\x81\x5b\x83\x63\x83\x51\x81\x5b\x83\x80",                          // スポーツゲーム
    "\x83\x65\x81\x5b\x83\x75\x83\x8b\x83\x51\x81\x5b\x83\x80",                          // テーブルゲーム
    "\x83\x70\x83\x59\x83\x8b\x83\x51\x81\x5b\x83\x80",                                  // パズルゲーム
    "\x83\x8c\x81\x5b\x83\x58\x83\x51\x81\x5b\x83\x80",                                  // レースゲーム
    "\x83\x8d\x81\x5b\x83\x8b\x83\x76\x83\x8c\x83\x43\x83\x93\x83\x4f\x83\x51\x81\x5b\x83\x80",  // ロールプレイングゲーム
    "\x82\xbb\x82\xcc\x91\xbc",                                                                  // その他
};

const std::array<std::string, 8> PlatformNames = {
    AnyChoice,
    "\x8b\x40\x8e\xed\x82\x60",  // 機種Ａ
    "\x8b\x40\x8e\xed\x82\x61",  // 機種Ｂ
    "\x8b\x40\x8e\xed\x82\x62",  // 機種Ｃ
    "\x8b\x40\x8e\xed\x82\x63",  // 機種Ｄ
    "\x8b\x40\x8e\xed\x82\x64",  // 機種Ｅ
    "\x8b\x40\x8e\xed\x82\x65",  // 機種Ｆ
    "\x8b\x40\x8e\xed\x82\x66",  // 機種Ｇ
};

// Built at start-up in order of definition, so AnyChoice and the suffixes must stay defined above.
const std::array<std::string, 17> YearNames = MakeYearNames();
const std::array<std::string, 10> PriceNames = MakePriceNames();

int32_t YearLowerBounds(int itemIndex)
{
    return Bound(itemIndex, YearChoices, 0, FirstYear, 1);
}

int32_t YearUpperBounds(int itemIndex)
{
    // Differs from the lower bound only when nothing is chosen: items -1 and 0 give 0 to 9999,
    // while item 3 gives 1985 for both.
    return Bound(itemIndex, YearChoices, 9999, FirstYear, 1);
}

int32_t PriceLowerBounds(int itemIndex)
{
    return Bound(itemIndex, PriceChoices, 0, PriceStep, PriceStep);
}

int32_t PriceUpperBounds(int itemIndex)
{
    // The open bound lies above the last choice, 9000, so dearer titles fit only under it.
    return Bound(itemIndex, PriceChoices, 99999, PriceStep, PriceStep);
}

// Codes without a table entry show no text.
std::string PlatformName(int32_t platform)
{
    // Code 0 passes and gives the AnyChoice text, not an empty one.
    if (platform < 0 || platform >= static_cast<int32_t>(PlatformNames.size()))
        return {};
    return PlatformNames[static_cast<size_t>(platform)];
}
