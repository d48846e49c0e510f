// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/Formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Stands, with either sign, for a day count past the ends of the calendar.
constexpr double Infinity = std::numeric_limits<double>::infinity();

TSoft WithDate(double date)
{
    TSoft soft;
    soft.ReleaseDate = date;
    return soft;
}

// The current price and its tax code come first, then the previous pair; all four share one type,
// so swapped arguments would compile.
TSoft WithPrices(int32_t price, int32_t tax, int32_t prevPrice, int32_t prevTax)
{
    TSoft soft;
    soft.Price = price;
    soft.PriceTax = tax;
    soft.PrevPrice = prevPrice;
    soft.PrevPriceTax = prevTax;
    return soft;
}

// One row serves three checks: the text without the suffix, the same text with it, and the year
// alone.
struct TDateCase {
    double date;
    const char *text;  // without the suffix
    int32_t year;
};

TEST(FormatReleaseDate, CalendarDatesFromDayCounts)
{
    // Day 0 is 30 December 1899, so 1 is the 31st, 2 is 1 January 1900 and 60 is 28 February.
    // Fractions are cut toward zero: -1.5 becomes -1, the 29th, and -0.5 becomes day 0. Counts
    // outside years 1 to 9999 stop at the nearest end, and NaN gives day 0.
    const TDateCase cases[] = {
        {35796, "1998/01/01", 1998},
        {35796.99, "1998/01/01", 1998},  // the fraction is dropped
        {1, "1899/12/31", 1899},
        {-1, "1899/12/29", 1899},
        {-1.5, "1899/12/29", 1899},  // toward zero
        {-0.5, "1899/12/30", 1899},  // not 0, so a date
        {60, "1900/02/28", 1900},
        {61, "1900/03/01", 1900},  // 1900 is no leap year
        {36585, "2000/02/29", 2000},
        {36160, "1998/12/31", 1998},
        {36161, "1999/01/01", 1999},
        {-36522, "1800/01/01", 1800},
        {2958465, "9999/12/31", 9999},
        {-693593, "0001/01/01", 1},
        // Beyond the calendar, and NaN: see the implementation.
        {2958466, "9999/12/31", 9999},
        {1e300, "9999/12/31", 9999},
        {Infinity, "9999/12/31", 9999},
        {-693594, "0001/01/01", 1},
        {-1e300, "0001/01/01", 1},
        {-Infinity, "0001/01/01", 1},
        {std::nan(""), "1899/12/30", 1899},
    };
    for (const TDateCase &c : cases) {
        EXPECT_EQ(FormatReleaseDate(WithDate(c.date), false), c.text) << c.date;
        // Only the suffix needs converting to CP932, since the date itself is ASCII.
        EXPECT_EQ(FormatReleaseDate(WithDate(c.date), true), std::string(c.text) + Sjis(" 発売")) << c.date;
        // ReleaseYear has to agree with the text for the clamped and NaN dates as well.
        EXPECT_EQ(ReleaseYear(c.date), c.year) << c.date;
    }
}

TEST(FormatReleaseDate, ZeroIsUndecidedWithoutSuffix)
{
    EXPECT_EQ(FormatReleaseDate(WithDate(0), false), Sjis("未定"));
    EXPECT_EQ(FormatReleaseDate(WithDate(0), true), Sjis("未定"));
    // Negative zero compares equal to zero, so it is undecided too, unlike -0.5.
    EXPECT_EQ(FormatReleaseDate(WithDate(-0.0), true), Sjis("未定"));
    // The year has no undecided value: a date of 0 gives 1899. Year filters therefore keep
    // undecided titles under an upper bound and drop them under a lower one.
    EXPECT_EQ(ReleaseYear(0), 1899);
}

struct TPriceCase {
    TSoft soft;
    // Expected without extras, where the previous price and both tax codes leave no trace.
    const char *plain;   // UTF-8
    const char *extras;  // UTF-8
};

TEST(FormatPriceWithChange, PlainAndWithExtras)
{
    // The smallest int32_t has no positive counterpart in 32 bits, so this case fails if the
    // digits are taken from a value negated in that width.
    const int32_t min = std::numeric_limits<int32_t>::min();
    // Only tax code 1 gives the tax-included text; 0, -1 and 2 all give the other. A previous
    // price is shown only above zero, so 0, -1 and -6800 add no arrow. A current price of 0 reads
    // as undecided, with neither yen nor tax, even after an arrow.
    const TPriceCase cases[] = {
        {WithPrices(4800, 1, 0, 0), "4,800", "4,800 円 (税込)"},
        {WithPrices(4800, 0, -1, -1), "4,800", "4,800 円(税別)"},
        {WithPrices(4800, -1, -1, -1), "4,800", "4,800 円(税別)"},
        {WithPrices(4800, 2, -1, -1), "4,800", "4,800 円(税別)"},
        {WithPrices(500, 1, 0, 0), "500", "500 円 (税込)"},
        {WithPrices(12800, 0, 0, 0), "12,800", "12,800 円(税別)"},
        {WithPrices(100000, 1, 0, 0), "100,000", "100,000 円 (税込)"},
        {WithPrices(1234567, 1, 0, 0), "1,234,567", "1,234,567 円 (税込)"},
        {WithPrices(0, 1, 0, 0), "未定", "未定"},
        {WithPrices(4800, 1, 6800, 1), "4,800", "6,800 円 (税込) → 4,800 円 (税込)"},
        {WithPrices(0, 1, 6800, 1), "未定", "6,800 円 (税込) → 未定"},
        {WithPrices(4800, 1, 6800, 0), "4,800", "6,800 円(税別) → 4,800 円 (税込)"},
        {WithPrices(-500, 0, -6800, 1), "-500", "-500 円(税別)"},
        {WithPrices(-1234, 1, 0, 0), "-1,234", "-1,234 円 (税込)"},
        {WithPrices(min, 1, 0, 0), "-2,147,483,648", "-2,147,483,648 円 (税込)"},
        {WithPrices(std::numeric_limits<int32_t>::max(), 0, 0, 0), "2,147,483,647", "2,147,483,647 円(税別)"},
    };
    for (const TPriceCase &c : cases) {
        EXPECT_EQ(FormatPriceWithChange(c.soft, false), Sjis(c.plain)) << c.plain;
        EXPECT_EQ(FormatPriceWithChange(c.soft, true), Sjis(c.extras)) << c.extras;
    }
}

TEST(FormatPrice, UndecidedHasNoExtras)
{
    EXPECT_EQ(FormatPrice(0, 1, true), Sjis("未定"));
    // 999 and 1000 are the two sides of the first thousands separator.
    EXPECT_EQ(FormatPrice(999, 1, false), "999");
    EXPECT_EQ(FormatPrice(1000, 1, false), "1,000");
}

TEST(Formatting, TitlesReadFromACatalog)
{
    TRecordFields f;
    f.ReleaseDate = 35796;
    f.Price = 4800;
    f.PriceTax = 1;
    f.PrevPrice = 6800;
    f.PrevPriceTax = 1;
    // The default record goes first, so the filled one is found only if the second record is read
    // from its own place.
    std::istringstream stream(BuildCatalog({TRecordFields{}, f}));
    TSofts catalog;
    catalog.LoadFromStream(stream);
    EXPECT_EQ(FormatReleaseDate(catalog.Items(1), true), Sjis("1998/01/01 発売"));
    EXPECT_EQ(FormatReleaseDate(catalog.Items(0), true), Sjis("未定"));
    EXPECT_EQ(FormatPriceWithChange(catalog.Items(1), true), Sjis("6,800 円 (税込) → 4,800 円 (税込)"));
    EXPECT_EQ(FormatPriceWithChange(catalog.Items(1), false), "4,800");
    // Two titles have indices 0 and 1, so 2 is the first index past the end, and it throws.
    EXPECT_THROW(FormatReleaseDate(catalog.Items(2), false), std::out_of_range);
}

}  // namespace
