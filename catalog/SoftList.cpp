// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftList.h"

#include "BackgroundWork.h"
#include "TitleListing.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>

namespace {

// More rows than a page shows: Preview waits for the sort instead.
constexpr int MostPreviewed = 1024;

// A search takes a thread for every so many entries of a list: fewer cost
// less than a thread's start on a busy machine, where it may wait
// milliseconds for a processor (at 100,000 titles threads made a search
// slower).
constexpr size_t EntriesPerFilterThread = 65536;
// Most threads a search takes: the calling thread starts each, one after
// the other (a search of 3,000,000 titles took 5.7 ms on 15 threads, 9.4 on
// 8: comparing, not the memory, is the limit).
constexpr unsigned MostFilterThreads = 16;
// Parts per thread, so that a thread started late on a busy machine takes
// fewer.
constexpr size_t FilterPartsPerThread = 4;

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
void SortEntries(TEntries &entries, const TSofts &catalog, const Compare &compare)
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

// What a part of a list kept: that many entries at its range's start. Of a
// list in catalog order, the first `unwritten` of them are the titles at
// those places, and are not written: a search that drops no title writes
// nothing.
struct TKept {
    size_t Kept = 0;
    size_t Unwritten = 0;
};

// Keeps the entries at [first, end) of the list whose title's row keep(row)
// accepts, at the range's start; in is the list, or null for the catalog in
// order, whose kept entries go to out from the first one dropped on. A
// search filters the list of every title in catalog order, so the rows are
// read in the order they lie in memory.
template <typename KeepRow>
TKept FilterPart(const TSofts &catalog, const TRow *rows, size_t titles, const int32_t *in, int32_t *out, size_t first,
                 size_t end, const KeepRow &keep)
{
    size_t k = first;
    if (!in) {
        size_t p = first;
        while (p < end && keep(rows[p]))
            ++p;
        const size_t unwritten = p - first;
        k = p;
        for (++p; p < end; ++p) {
            if (keep(rows[p]))
                out[k++] = static_cast<int32_t>(p);
        }
        return {k - first, unwritten};
    }
    for (size_t p = first; p < end; ++p) {
        const int32_t index = in[p];
        if (static_cast<uint32_t>(index) >= titles)
            RefuseEntry(catalog, index);
        if (keep(rows[index]))
            out[k++] = index;
    }
    return {k - first, 0};
}

// The threads that test a list of n entries.
size_t FilterThreads(size_t n)
{
    const size_t most = std::clamp(std::thread::hardware_concurrency(), 1u, MostFilterThreads);
    return std::clamp<size_t>(n / EntriesPerFilterThread, 1, most);
}

// Keeps the entries whose title's row keep(row) accepts, in parts of the
// list, each a range of it on a thread (several when `threads`, one for a
// keep that must be asked in list order): every part keeps its entries at
// its range's start, then the parts close up in order. Of a list in catalog
// order (in null, entries as long as the catalog and unwritten), answers
// false when every title was kept, the entries left unwritten.
template <typename KeepRow>
bool FilterEntries(TEntries &entries, const int32_t *in, const TSofts &catalog, bool threads, const KeepRow &keep)
{
    const size_t n = entries.size();
    const size_t titles = catalog.Listing().Count();
    const TRow *const rows = titles > 0 ? &catalog.Listing().Row(0) : nullptr;
    int32_t *const list = entries.data();
    const size_t used = threads ? FilterThreads(n) : 1;
    const size_t parts = used == 1 ? 1 : used * FilterPartsPerThread;
    std::vector<TKept> kept(parts);
    // The pointers are copied into the work: read through references, they
    // are loaded again after every call of keep, from the calling thread's
    // stack, a cache line that several threads then fight over (a search
    // took three times as long).
    InParts(parts, used, [&, list, in, rows, titles](size_t part) {
        const KeepRow &test = keep;
        kept[part] = FilterPart(catalog, rows, titles, in, list, n * part / parts, n * (part + 1) / parts, test);
    });
    size_t total = 0;
    for (size_t part = 0; part < parts; ++part)
        total += kept[part].Kept;
    if (!in && total == n)
        return false;
    total = 0;
    for (size_t part = 0; part < parts; ++part) {
        const size_t first = n * part / parts;
        const size_t unwritten = kept[part].Unwritten;
        if (total != first && kept[part].Kept > unwritten)
            std::memmove(list + total + unwritten, list + first + unwritten,
                         (kept[part].Kept - unwritten) * sizeof(int32_t));
        for (size_t u = 0; u < unwritten; ++u)
            list[total + u] = static_cast<int32_t>(first + u);
        total += kept[part].Kept;
    }
    entries.resize(total);
    return true;
}

}  // namespace

// The sorts' working memory is taken by the first sort that needs it, for
// its length: a list no one sorts takes none.
TSoftList::TSoftList(const TSofts &catalog) : catalog_(&catalog)
{
    Reset();
}

TSoftList::TSoftList(const TSofts &catalog, const std::vector<int32_t> &entries)
    : entries_(entries.begin(), entries.end()), catalog_(&catalog)
{
}

TSoftList::TSoftList(const TSoftList &other)
    : catalog_(other.catalog_), sortClasses_(other.sortClasses_.size()), sortedEntries_(other.sortedEntries_.size())
{
    other.Settle();
    entries_ = other.entries_;
    catalogOrder_ = other.catalogOrder_;
    inOrder_ = other.inOrder_;
    everyTitle_ = other.everyTitle_;
}

TSoftList &TSoftList::operator=(const TSoftList &other)
{
    if (this != &other) {
        Settle();
        other.Settle();
        entries_ = other.entries_;
        catalog_ = other.catalog_;
        catalogOrder_ = other.catalogOrder_;
        inOrder_ = other.inOrder_;
        everyTitle_ = other.everyTitle_;
        sortClasses_.resize(other.sortClasses_.size());
        sortedEntries_.resize(other.sortedEntries_.size());
        Announce(TListChange());
    }
    return *this;
}

void TSoftList::Watch(TListWatcher watcher) const
{
    watcher_ = std::move(watcher);
}

void TSoftList::Announce(const TListChange &change)
{
    if (held_ > 0)
        heldChange_ = true;
    else if (watcher_.Changed)
        watcher_.Changed(change);
}

TListChanges::TListChanges(TSoftList &list) : list_(list), exceptions_(std::uncaught_exceptions())
{
    ++list_.held_;
}

TListChanges::~TListChanges() noexcept(false)
{
    if (--list_.held_ > 0 || !std::exchange(list_.heldChange_, false))
        return;
    if (std::uncaught_exceptions() <= exceptions_)
        list_.Announce(TListChange());
}

void TSoftList::Settle() const
{
    if (sorting_) {
        sorting_->Complete();
        sorting_.reset();
        previewed_.clear();
    }
}

void TSoftList::Materialise() const
{
    if (!catalogOrder_)
        return;
    entries_.resize(static_cast<size_t>(inOrder_));
    for (size_t p = 0; p < entries_.size(); ++p)
        entries_[p] = static_cast<int32_t>(p);
    catalogOrder_ = false;
}

void TSoftList::Reset()
{
    Settle();
    entries_.clear();
    catalogOrder_ = true;
    inOrder_ = catalog_->Count();
    everyTitle_ = true;
    Announce(TListChange());
}

void TSoftList::SetCount(int n)
{
    Settle();
    if (n < Count()) {
        Materialise();
        entries_.resize(std::max(n, 0));
        everyTitle_ = false;
        Announce(TListChange());
    }
}

int TSoftList::IndexAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    if (sorting_) {
        if (position >= previewFirst_ && position - previewFirst_ < static_cast<int>(previewed_.size()))
            return previewed_[static_cast<size_t>(position - previewFirst_)];
        Settle();
    }
    return catalogOrder_ ? position : entries_[static_cast<size_t>(position)];
}

void TSoftList::Preview(int first, int count) const
{
    if (!sorting_)
        return;
    if (sorting_->Done()) {
        Settle();
        return;
    }
    first = std::clamp(first, 0, Count());
    count = std::clamp(count, 0, Count() - first);
    if (count > MostPreviewed) {
        Settle();
        return;
    }
    if (first >= previewFirst_ && first + count <= previewFirst_ + static_cast<int>(previewed_.size()))
        return;
    previewed_.resize(static_cast<size_t>(count));
    sorting_->EntriesAt(static_cast<size_t>(first), static_cast<size_t>(count), previewed_.data());
    previewFirst_ = first;
}

std::span<const int32_t> TSoftList::Indices() const
{
    Settle();
    Materialise();
    return entries_;
}

int TSoftList::PositionOf(int32_t index) const
{
    Settle();
    if (catalogOrder_)
        return index >= 0 && index < Count() ? index : -1;
    const auto found = std::find(entries_.begin(), entries_.end(), index);
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

void TSoftList::SetIndexAt(int position, int index)
{
    Settle();
    if (position >= 0 && position < Count() && IndexAt(position) != index) {
        Materialise();
        entries_[position] = index;
        everyTitle_ = false;
        Announce(TListChange());
    }
}

std::optional<TListedSoft> TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return std::nullopt;
    return catalog_->Listed(IndexAt(position));
}

void TSoftList::Sort(const TSoftCompare &compare)
{
    Settle();
    if (Count() < 2)
        return;
    Materialise();
    const TTitleListing &listing = catalog_->Listing();
    SortEntries(entries_, *catalog_, [&](const TRow &left, const TRow &right) {
        return compare(listing.TitleOf(left), listing.TitleOf(right));
    });
    Announce(TListChange());
}

// A list of every title is sorted into the working memory, which then
// becomes the list, while the list as it was stays in the working memory for
// the sort to read. The ordering is called directly, never through a
// std::function.
int TSoftList::Sort(TSoftOrdering ordering, int follow)
{
    Settle();
    const int watched = watcher_.FollowedPosition ? watcher_.FollowedPosition() : -1;
    const auto inList = [this](int position) { return position >= 0 && position < Count() ? position : -1; };
    follow = inList(follow);
    const int32_t followedTitle = IndexAt(follow);
    const int32_t watchedTitle = IndexAt(inList(watched));
    // Where the titles went: a sort of every title under way knows without
    // waiting.
    bool sorted = false;
    const auto placeOf = [this, &sorted](int position, int32_t title) {
        if (position == -1)
            return -1;
        return sorted ? static_cast<int>(sorting_->PlaceOf(static_cast<size_t>(position))) : PositionOf(title);
    };
    if (Count() < 2) {
        Announce(TListChange{true, inList(watched)});
        return follow;
    }
    if (everyTitle_ && catalogOrder_) {
        entries_.resize(static_cast<size_t>(inOrder_));
        sorting_ = StartSortingInCatalogOrder(catalog_->Listing(), ordering, entries_);
        catalogOrder_ = !sorting_;
        sorted = !catalogOrder_;
    }
    Materialise();
    if (everyTitle_ && !sorted) {
        sortedEntries_.resize(entries_.size());
        sorting_ = StartSortingEveryTitle(entries_, catalog_->Listing(), ordering, sortedEntries_);
        if (sorting_) {
            entries_.swap(sortedEntries_);
            sorted = true;
        }
    }
    if (!sorted && !SortByClasses(entries_, *catalog_, ordering, sortClasses_, sortedEntries_))
        SortEntries(entries_, *catalog_, ordering);
    // Both places are known before the watcher reads the list, which may
    // wait for the sort.
    const int placed = placeOf(follow, followedTitle);
    Announce(TListChange{true, placeOf(inList(watched), watchedTitle)});
    return placed;
}

// A list in catalog order is searched without its entries: they are
// written as far as the search keeps them, and not at all when it drops
// none.
template <typename KeepRow>
void TSoftList::FilterRows(bool threads, const KeepRow &keep)
{
    Settle();
    const size_t before = static_cast<size_t>(Count());
    // Of a catalog read anew since, with fewer titles, the entries beyond it
    // are refused as any list's.
    if (catalogOrder_ && before > catalog_->Listing().Count())
        Materialise();
    if (catalogOrder_) {
        entries_.resize(before);
        catalogOrder_ = !FilterEntries(entries_, nullptr, *catalog_, threads, keep);
        if (catalogOrder_)
            entries_.clear();
    } else {
        FilterEntries(entries_, entries_.data(), *catalog_, threads, keep);
    }
    everyTitle_ = everyTitle_ && static_cast<size_t>(Count()) == before;
    Announce(TListChange());
}

void TSoftList::Filter(const TSoftPredicate &keep)
{
    const TTitleListing &listing = catalog_->Listing();
    FilterRows(false, [&](const TRow &row) { return keep(listing.TitleOf(row)); });
}

// Only the folded title is read for the keyword, once the numbers passed: a
// title the catalog keeps carries no description. The matcher answers on
// several threads at once.
void TSoftList::Filter(const TFilterMatcher &matches)
{
    const TTitleListing &listing = catalog_->Listing();
    FilterRows(true, [&](const TRow &row) {
        return matches.MatchesNumbers(row, TTitleListing::HasMedia(row))
               && (!matches.SeeksKeyword()
                   || matches.FoldedTitleHasKeyword(listing.FoldedTitleOf(row), TTitleListing::MayHoldHiragana(row)));
    });
}

void TSoftList::FilterIndices(const std::function<bool(int32_t index)> &keep)
{
    const TRow *const first = catalog_->Count() > 0 ? &catalog_->Listing().Row(0) : nullptr;
    FilterRows(false, [&](const TRow &row) { return keep(static_cast<int32_t>(&row - first)); });
}

int TSoftList::NextOf(int index) const
{
    Settle();
    if (catalogOrder_)
        return index >= 0 && index + 1 < Count() ? index + 1 : -1;
    for (size_t p = 0; p + 1 < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p + 1];
    }
    return -1;
}

int TSoftList::PrevOf(int index) const
{
    Settle();
    if (catalogOrder_)
        return index >= 1 && index < Count() ? index - 1 : -1;
    for (size_t p = 1; p < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p - 1];
    }
    return -1;
}
