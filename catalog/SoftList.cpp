// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftUnit.h"

#include "TitleSort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The sort memory is laid out with the list, for the longest list the
// catalog makes: no re-sort, the first included, then waits for fresh pages.
TSoftList::TSoftList(const TSofts &catalog) : catalog_(&catalog), sortBuffer_(2 * static_cast<size_t>(catalog.Count()))
{
    Reset();
}

void TSoftList::Reset()
{
    entries_.resize(catalog_->Count());
    for (size_t p = 0; p < entries_.size(); ++p)
        entries_[p] = static_cast<int32_t>(p);
}

void TSoftList::SetCount(int n)
{
    if (n < Count())
        entries_.resize(std::max(n, 0));
}

int TSoftList::IndexAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    return entries_[position];
}

void TSoftList::SetIndexAt(int position, int index)
{
    if (position >= 0 && position < Count())
        entries_[position] = index;
}

const TSoft *TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return &catalog_->Items(entries_[position]);
}

// The titles are gathered once as pointers, so the sort does not look each
// one up again; they lie in the catalog's one array, so a pointer's distance
// from the first title is its catalog index. The entries are written back
// only at the end: a comparison that throws leaves the list as it was.
void TSoftList::Sort(const TSoftCompare &compare)
{
    const size_t n = entries_.size();
    if (n < 2 || SortByOrderingNumbers(entries_, *catalog_, compare, sortBuffer_))
        return;
    std::vector<const TSoft *> titles(n);
    for (size_t p = 0; p < n; ++p)
        titles[p] = &catalog_->Items(entries_[p]);
    SortTitles(titles, compare);
    const TSoft *first = &catalog_->Items(0);
    for (size_t p = 0; p < n; ++p)
        entries_[p] = static_cast<int32_t>(titles[p] - first);
}

// Filtering the whole catalog waits mostly on memory, so the titles a few
// steps ahead are fetched early: first the numbers after the title and the
// folded title that the search reads, then the folded title's text.
void TSoftList::Filter(const TSoftPredicate &keep)
{
    constexpr size_t TitleDistance = 16;
    constexpr size_t TextDistance = 8;
    const size_t n = entries_.size();
    size_t kept = 0;
    // Only entries that are catalog indices are fetched early: any other
    // fails when its turn comes, as without the fetching.
    auto titleAhead = [&](size_t p) -> const TSoft * {
        const int32_t index = entries_[p];
        return index >= 0 && index < catalog_->Count() ? &catalog_->Items(index) : nullptr;
    };
    for (size_t p = 0; p < n; ++p) {
        if (p + TitleDistance < n) {
            if (const TSoft *ahead = titleAhead(p + TitleDistance)) {
                __builtin_prefetch(&ahead->Platform);
                __builtin_prefetch(&ahead->Genre);
                __builtin_prefetch(&ahead->NormalizedTitle);
            }
        }
        if (p + TextDistance < n) {
            if (const TSoft *ahead = titleAhead(p + TextDistance))
                __builtin_prefetch(ahead->NormalizedTitle.data());
        }
        if (keep(catalog_->Items(entries_[p])))
            entries_[kept++] = entries_[p];
    }
    entries_.resize(kept);
}

int TSoftList::NextOf(int index) const
{
    for (size_t p = 0; p + 1 < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p + 1];
    }
    return -1;
}

int TSoftList::PrevOf(int index) const
{
    for (size_t p = 1; p < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p - 1];
    }
    return -1;
}

int32_t CompareKeys(int32_t left, int32_t right)
{
    return ClampToInt32(int64_t(right) - left);
}

// The difference truncated toward zero, so dates less than a day apart are
// equal; beyond the 32-bit range it keeps its sign, and a NaN difference
// (a NaN date, or two equal infinities) reads as equal.
int32_t CompareKeys(double left, double right)
{
    const double difference = right - left;
    if (std::isnan(difference))
        return 0;
    if (difference >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (difference <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}

int32_t ComparePlatform(const TSoft &left, const TSoft &right)
{
    return CompareKeys(left.Platform, right.Platform);
}

int32_t CompareReleaseDate(const TSoft &left, const TSoft &right)
{
    return CompareKeys(left.ReleaseDate, right.ReleaseDate);
}

int32_t ComparePrice(const TSoft &left, const TSoft &right)
{
    return CompareKeys(left.Price, right.Price);
}

int32_t CompareGenre(const TSoft &left, const TSoft &right)
{
    return CompareKeys(left.Genre, right.Genre);
}
