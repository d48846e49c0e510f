// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftList.h"

#include "TitleListing.h"

#include <algorithm>

namespace {

using TRow = TTitleListing::TRow;

// Throws as TSofts::Listed for an entry outside the catalog; out of the
// loops that call it, which keep their values in registers.
[[noreturn, gnu::noinline, gnu::cold]] void RefuseEntry(const TSofts &catalog, int32_t index)
{
    catalog.Listed(index);  // throws std::out_of_range, naming the index
    __builtin_unreachable();
}

// The row of the entry's title.
const TRow &RowOf(const TSofts &catalog, const TTitleListing &listing, int32_t index)
{
    if (static_cast<size_t>(static_cast<uint32_t>(index)) >= listing.Count())
        RefuseEntry(catalog, index);
    return listing.Row(static_cast<size_t>(index));
}

// The titles' rows are gathered once as pointers, so the sort does not look
// each one up again; they lie in one array, so a pointer's distance from the
// first row is its catalog index. The entries are written back only at the
// end: a comparison that throws leaves the list as it was.
template <typename Compare>
void SortEntries(std::vector<int32_t> &entries, const TSofts &catalog, const Compare &compare)
{
    const TTitleListing &listing = catalog.Listing();
    const size_t n = entries.size();
    std::vector<const TRow *> rows(n);
    for (size_t p = 0; p < n; ++p)
        rows[p] = &RowOf(catalog, listing, entries[p]);
    SortTitlesBy(rows, compare);
    const TRow *first = &listing.Row(0);
    for (size_t p = 0; p < n; ++p)
        entries[p] = static_cast<int32_t>(rows[p] - first);
}

// Keeps the entries whose title's row keep(row) accepts. A search filters
// the list of every title in catalog order, so the rows are read in the
// order they lie in memory.
template <typename KeepRow>
void FilterEntries(std::vector<int32_t> &entries, const TSofts &catalog, const KeepRow &keep)
{
    const size_t titles = catalog.Listing().Count();
    const TRow *const rows = titles > 0 ? &catalog.Listing().Row(0) : nullptr;
    const size_t n = entries.size();
    int32_t *const list = entries.data();
    size_t kept = 0;
    for (size_t p = 0; p < n; ++p) {
        const int32_t index = list[p];
        if (static_cast<uint32_t>(index) >= titles)
            RefuseEntry(catalog, index);
        if (keep(rows[index]))
            list[kept++] = index;
    }
    entries.resize(kept);
}

}  // namespace

// The sort memory is laid out with the list, for the longest list the
// catalog makes: no re-sort, the first included, then waits for fresh pages.
TSoftList::TSoftList(const TSofts &catalog)
    : catalog_(&catalog), sortClasses_(static_cast<size_t>(catalog.Count())),
      sortedEntries_(static_cast<size_t>(catalog.Count()))
{
    Reset();
}

void TSoftList::Reset()
{
    entries_.resize(catalog_->Count());
    for (size_t p = 0; p < entries_.size(); ++p)
        entries_[p] = static_cast<int32_t>(p);
    everyTitle_ = true;
}

void TSoftList::SetCount(int n)
{
    if (n < Count()) {
        entries_.resize(std::max(n, 0));
        everyTitle_ = false;
    }
}

int TSoftList::IndexAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    return entries_[position];
}

void TSoftList::SetIndexAt(int position, int index)
{
    if (position >= 0 && position < Count() && entries_[position] != index) {
        entries_[position] = index;
        everyTitle_ = false;
    }
}

std::optional<TListedSoft> TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return std::nullopt;
    return catalog_->Listed(entries_[position]);
}

void TSoftList::Sort(const TSoftCompare &compare)
{
    if (entries_.size() < 2)
        return;
    const TTitleListing &listing = catalog_->Listing();
    SortEntries(entries_, *catalog_, [&](const TRow &left, const TRow &right) {
        return compare(listing.TitleOf(left), listing.TitleOf(right));
    });
}

// The ordering is called directly, never through a std::function.
void TSoftList::Sort(TSoftOrdering ordering)
{
    if (entries_.size() >= 2
        && !SortByClasses(entries_, *catalog_, ordering, everyTitle_, sortClasses_, sortedEntries_))
        SortEntries(entries_, *catalog_, ordering);
}

void TSoftList::Filter(const TSoftPredicate &keep)
{
    const TTitleListing &listing = catalog_->Listing();
    const size_t before = entries_.size();
    FilterEntries(entries_, *catalog_, [&](const TRow &row) { return keep(listing.TitleOf(row)); });
    everyTitle_ = everyTitle_ && entries_.size() == before;
}

// The title is built only for the keyword, once its numbers passed.
void TSoftList::Filter(const TFilterMatcher &matches)
{
    const TTitleListing &listing = catalog_->Listing();
    const size_t before = entries_.size();
    FilterEntries(entries_, *catalog_, [&](const TRow &row) {
        return matches.MatchesNumbers(row, TTitleListing::HasMedia(row))
               && (!matches.SeeksKeyword() || matches.HasKeyword(listing.TitleOf(row)));
    });
    everyTitle_ = everyTitle_ && entries_.size() == before;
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
