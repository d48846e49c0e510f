#include "SoftList.h"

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

const TSoft *TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return &catalog_->Items(entries_[position]);
}

namespace {

// The titles are gathered once as pointers, so the sort does not look each
// one up again; they lie in the catalog's one array, so a pointer's distance
// from the first title is its catalog index. The entries are written back
// only at the end: a comparison that throws leaves the list as it was.
template <typename Compare>
void SortEntries(std::vector<int32_t> &entries, const TSofts &catalog, const Compare &compare)
{
    const size_t n = entries.size();
    std::vector<const TSoft *> titles(n);
    for (size_t p = 0; p < n; ++p)
        titles[p] = &catalog.Items(entries[p]);
    SortTitlesBy(titles, compare);
    const TSoft *first = &catalog.Items(0);
    for (size_t p = 0; p < n; ++p)
        entries[p] = static_cast<int32_t>(titles[p] - first);
}

}  // namespace

void TSoftList::Sort(const TSoftCompare &compare)
{
    if (entries_.size() >= 2)
        SortEntries(entries_, *catalog_, compare);
}

// The ordering is called directly, never through a std::function.
void TSoftList::Sort(TSoftOrdering ordering)
{
    if (entries_.size() >= 2 && !SortByNumbers(entries_, *catalog_, ordering, sortBuffer_))
        SortEntries(entries_, *catalog_, ordering);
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
