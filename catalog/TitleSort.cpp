// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TitleSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// A date as a whole number; false when it has a fraction or is no finite
// number within ±2^62, so that any two such numbers differ by less than 2^63.
bool WholeDate(double date, int64_t &number)
{
    constexpr double Limit = 4611686018427387904.0;  // 2^62
    if (!(std::fabs(date) <= Limit) || std::trunc(date) != date)
        return false;
    number = static_cast<int64_t>(date);
    return true;
}

// The stable order of the entries by the number that read gives each
// catalog index (false when it refuses one): each entry becomes its number
// above the least one in the high half of a word, its index in the low half,
// and a radix sort on the high half, least significant digit first, keeps
// equal numbers in list order. A day number or a price spans two digits at
// most.
template <typename Read>
bool SortByNumber(std::vector<int32_t> &entries, const TSofts &catalog, std::vector<uint64_t> &buffer, Read read)
{
    const size_t n = entries.size();
    if (buffer.size() < 2 * n)
        buffer.resize(2 * n);
    uint64_t *keyed = buffer.data();
    uint64_t *spare = keyed + n;
    int64_t least = std::numeric_limits<int64_t>::max();
    int64_t greatest = std::numeric_limits<int64_t>::min();
    for (size_t p = 0; p < n; ++p) {
        if (entries[p] < 0 || entries[p] >= catalog.Count())
            catalog.Items(entries[p]);  // throws, naming the index
        int64_t number = 0;
        if (!read(entries[p], number))
            return false;
        spare[p] = static_cast<uint64_t>(number);
        least = std::min(least, number);
        greatest = std::max(greatest, number);
    }
    const uint64_t span = static_cast<uint64_t>(greatest) - static_cast<uint64_t>(least);
    if (span > std::numeric_limits<uint32_t>::max())
        return false;
    for (size_t p = 0; p < n; ++p)
        keyed[p] = (spare[p] - static_cast<uint64_t>(least)) << 32 | static_cast<uint32_t>(entries[p]);

    constexpr unsigned DigitBits = 11;  // the counts stay in the first-level cache
    constexpr uint64_t DigitMask = (uint64_t(1) << DigitBits) - 1;
    for (unsigned shift = 0; shift < 32 && (span >> shift) != 0; shift += DigitBits) {
        uint32_t next[DigitMask + 1] = {};
        for (size_t p = 0; p < n; ++p)
            ++next[(keyed[p] >> (32 + shift)) & DigitMask];
        uint32_t position = 0;
        for (uint32_t &count : next)
            position += std::exchange(count, position);
        for (size_t p = 0; p < n; ++p)
            spare[next[(keyed[p] >> (32 + shift)) & DigitMask]++] = keyed[p];
        std::swap(keyed, spare);
    }
    for (size_t p = 0; p < n; ++p)
        entries[p] = static_cast<int32_t>(static_cast<uint32_t>(keyed[p]));
    return true;
}

using TCompareFunction = int32_t (*)(const TSoft &, const TSoft &);

}  // namespace

bool SortByOrderingNumbers(std::vector<int32_t> &entries, const TSofts &catalog, const TSoftCompare &compare,
                           std::vector<uint64_t> &buffer)
{
    const TCompareFunction *function = compare.target<TCompareFunction>();
    if (!function)
        return false;
    const std::vector<TOrderingNumbers> &numbers = catalog.OrderingNumbers();
    auto byMember = [&](int32_t TOrderingNumbers::*member) {
        return SortByNumber(entries, catalog, buffer, [&](int32_t index, int64_t &number) {
            number = numbers[static_cast<size_t>(index)].*member;
            return true;
        });
    };
    if (*function == ComparePlatform)
        return byMember(&TOrderingNumbers::Platform);
    if (*function == ComparePrice)
        return byMember(&TOrderingNumbers::Price);
    if (*function == CompareGenre)
        return byMember(&TOrderingNumbers::Genre);
    if (*function == CompareReleaseDate) {
        return SortByNumber(entries, catalog, buffer, [&](int32_t index, int64_t &number) {
            return WholeDate(numbers[static_cast<size_t>(index)].ReleaseDate, number);
        });
    }
    return false;
}

// A plain function (the four orderings) is called directly rather than
// through the std::function around it.
void SortTitles(std::vector<const TSoft *> &titles, const TSoftCompare &compare)
{
    if (const TCompareFunction *function = compare.target<TCompareFunction>())
        SortTitlesBy(titles, *function);
    else
        SortTitlesBy(titles, compare);
}
