#include "SoftList.h"

#include "TitleListing.h"

#include <algorithm>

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

std::optional<TListedSoft> TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return std::nullopt;
    return catalog_->Listed(entries_[position]);
}

namespace {

using TRow = TTitleListing::TRow;

// The row of the entry's title; throws as TSofts::Listed for an entry
// outside the catalog.
const TRow &RowOf(const TSofts &catalog, const TTitleListing &listing, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= listing.Count())
        catalog.Listed(index);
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

}  // namespace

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
    if (entries_.size() >= 2 && !SortByNumbers(entries_, *catalog_, ordering, sortBuffer_))
        SortEntries(entries_, *catalog_, ordering);
}

// Filtering the whole catalog waits mostly on memory, so the rows a few
// steps ahead are fetched early, then the folded titles they point at. Only
// entries that are catalog indices are fetched early: any other fails when
// its turn comes, as without the fetching.
void TSoftList::Filter(const TSoftPredicate &keep)
{
    constexpr size_t RowDistance = 16;
    constexpr size_t TextDistance = 8;
    const TTitleListing &listing = catalog_->Listing();
    const size_t n = entries_.size();
    auto inCatalog = [&](size_t p) { return static_cast<size_t>(entries_[p]) < listing.Count(); };
    size_t kept = 0;
    for (size_t p = 0; p < n; ++p) {
        if (p + RowDistance < n && inCatalog(p + RowDistance))
            __builtin_prefetch(&listing.Row(static_cast<size_t>(entries_[p + RowDistance])));
        if (p + TextDistance < n && inCatalog(p + TextDistance))
            __builtin_prefetch(listing[static_cast<size_t>(entries_[p + TextDistance])].NormalizedTitle.data());
        if (keep(listing.TitleOf(RowOf(*catalog_, listing, entries_[p]))))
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
