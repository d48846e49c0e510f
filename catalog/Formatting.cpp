// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Formatting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Texts are CP932 bytes; the comment beside each gives the characters.
const std::string Undecided = "\x96\xa2\x92\xe8";       // 未定
const std::string ReleaseSuffix = " \x94\xad\x94\x84";  // " 発売"
const std::string YenSuffix = " \x89\x7e";              // " 円"
const std::string TaxIncluded = " (\x90\xc5\x8d\x9e)";  // " (税込)"
const std::string TaxExcluded = "(\x90\xc5\x95\xca)";   // "(税別)"
const std::string PriceArrow = " \x81\xa8 ";            // " → "

struct TCivilDate {
    int32_t Year;
    int32_t Month;
    int32_t Day;
};

constexpr double FirstDay = -693593;          // 1 January 0001
constexpr double LastDay = 2958465;           // 31 December 9999
constexpr int64_t DaysTo0000March1 = 693899;  // from 1 March 0000 to day 0

// The Gregorian date of a day count (day 0 is 30 December 1899). The
// fraction of a day is dropped toward zero, so -1.5 is day -1, 29 December
// 1899. Days before 1 January 0001 read as that day and days after 31
// December 9999 as that day (so -infinity is 0001/01/01 and +infinity and
// 1e300 are 9999/12/31), which keeps every year at four digits. NaN carries
// no date and reads as day 0.
TCivilDate DateOfDayCount(double dayCount)
{
    const double clamped = std::isnan(dayCount) ? 0.0 : std::clamp(dayCount, FirstDay, LastDay);
    // Days since 1 March 0000, so that leap days end each 4-, 100- and
    // 400-year cycle; never negative after the clamp.
    const int64_t z = static_cast<int64_t>(clamped) + DaysTo0000March1;
    const int64_t era = z / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

// Digits grouped by three with ",", a minus sign in front when negative.
std::string GroupThousands(int32_t value)
{
    const int64_t wide = value;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out = wide < 0 ? "-" : "";
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

}  // namespace

int32_t ReleaseYear(double releaseDate)
{
    return DateOfDayCount(releaseDate).Year;
}

std::string FormatReleaseDate(const TSoft &soft, bool withSuffix)
{
    if (soft.ReleaseDate == 0)
        return Undecided;
    const TCivilDate date = DateOfDayCount(soft.ReleaseDate);
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", static_cast<int>(date.Year), static_cast<int>(date.Month),
                  static_cast<int>(date.Day));
    std::string out = text;
    if (withSuffix)
        out += ReleaseSuffix;
    return out;
}

std::string FormatPrice(int32_t price, int32_t tax, bool withExtras)
{
    if (price == 0)
        return Undecided;
    std::string out = GroupThousands(price);
    if (withExtras) {
        out += YenSuffix;
        out += tax == 1 ? TaxIncluded : TaxExcluded;
    }
    return out;
}

std::string FormatPriceWithChange(const TSoft &soft, bool withExtras)
{
    std::string out;
    if (withExtras && soft.PrevPrice > 0) {
        out += FormatPrice(soft.PrevPrice, soft.PrevPriceTax, withExtras);
        out += PriceArrow;
    }
    out += FormatPrice(soft.Price, soft.PriceTax, withExtras);
    return out;
}

std::string FormatReleaseDate(int softNo, bool withSuffix)
{
    return FormatReleaseDate(Softs.Items(softNo), withSuffix);
}

std::string FormatPriceWithChange(int softNo, bool withExtras)
{
    return FormatPriceWithChange(Softs.Items(softNo), withExtras);
}
