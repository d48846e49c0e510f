// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ordering titles with the four orderings or with any TSoftCompare, for
// TSoftList::Sort, or with a comparison of just their keys, for a search
// that keeps no more.

#include "SoftOrdering.h"
#include "SoftUnit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Memory for catalog indices that a resize leaves unwritten: a list's
// entries are written by whatever fills them (a sort's threads, a search),
// so that a page of a fresh list is faulted in only where entries go, and
// not first on the program's own thread, zeroed.
template <typename T>
struct TUnwrittenAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U *place) noexcept
    {
        ::new (static_cast<void *>(place)) U;
    }
    template <typename U, typename... TArgs>
    void construct(U *place, TArgs &&...args)
    {
        ::new (static_cast<void *>(place)) U(std::forward<TArgs>(args)...);
    }
};
using TEntries = std::vector<int32_t, TUnwrittenAllocator<int32_t>>;

// Negative: right must come before left.
using TSoftCompare = std::function<int32_t(const TListedSoft &left, const TListedSoft &right)>;

// Sorts catalog indices by one of the four orderings by counting the
// titles' classes (TTitleListing::Classes), without comparing titles: the
// order SortTitlesBy gives. False, with the entries untouched, when a title
// of the list has no class (a date with a fraction of a day). classOf and
// sorted are working memory, kept by the caller so that a re-sort touches no
// fresh pages. Throws as TSofts::Listed for an entry outside the catalog.
// (A list of every title once sorts faster: EveryTitleSort.h.)
bool SortByClasses(TEntries &entries, const TSofts &catalog, TSoftOrdering ordering, std::vector<uint32_t> &classOf,
                   TEntries &sorted);

// Re-orders the titles as an exchange sort would that swaps neighbours when
// the comparison answers negative: ascending, titles the comparison finds
// equal in their previous order. O(n log n) calls of the comparison; whatever
// it answers, the result is a permutation of the titles. A comparison that
// throws leaves the titles as they were. The titles are of any type whose
// Platform and Genre members the sort fetches early.
template <typename TTitle, typename Compare>
void SortTitlesBy(std::vector<const TTitle *> &titles, const Compare &compare);

// The four orderings on whole numbers are sorted by counting their classes
// (SortByClasses); what remains calls the comparison. The
// orderings have few distinct keys (seven platforms, thirteen genres, a
// hundred-odd prices, a few thousand release days), so that sort is by
// classes: one pass files each title with the titles equal to it, finding
// its class by bisecting one representative title per class, and the
// classes are then laid out in order, each keeping its titles in list order.
// That calls the comparison about log2(classes) + 2 times per title instead
// of log2(titles) times. When the classes become too many, a merge sort
// takes over.
//
// Both give the exchange sort's order whenever the comparison is a
// consistent ordering, as the four orderings are on whole-day dates. A NaN
// date equals every other date, which is no consistent ordering: such lists
// still come out as a permutation, in an order that may differ from the
// exchange sort's.

namespace TitleSorting {

// Above this many classes the class pass gives way to the merge sort; it
// bounds the cost of keeping the representatives in order.
inline constexpr size_t MaxClasses = 8192;
using TClass = uint16_t;
static_assert(MaxClasses <= 65536);
// Titles located together: their bisections are independent, so the
// processor overlaps their comparisons instead of waiting on each in turn.
inline constexpr size_t Lanes = 8;
// How far ahead the titles are fetched into the cache.
inline constexpr size_t PrefetchDistance = 16;

// The orderings read the numbers after the title, which may span two cache
// lines.
template <typename TTitle>
void Prefetch(const TTitle *title)
{
    __builtin_prefetch(&title->Platform);
    __builtin_prefetch(&title->Genre);
}

template <typename TTitle, typename Compare>
class TTitleSorter {
    using TSoftPointer = const TTitle *;

public:
    explicit TTitleSorter(const Compare &compare) : compare_(compare) {}

    void Sort(std::vector<TSoftPointer> &titles) const
    {
        std::vector<TSoftPointer> scratch(titles.size());
        if (SortByClasses(titles, scratch))
            return;
        std::vector<TSoftPointer> sorted = titles;
        scratch = titles;
        MergeSort(scratch.data(), sorted.data(), 0, sorted.size());
        titles.swap(sorted);
    }

private:
    // True when `right` must come before `left`.
    bool GoesFirst(TSoftPointer right, TSoftPointer left) const { return compare_(*left, *right) < 0; }

    // For each of the m titles, the number of leading representatives that
    // the title need not precede. Every bisection takes the same steps, so the
    // titles advance together; the answers only choose the next probe.
    void Locate(const std::vector<TSoftPointer> &ordered, const TSoftPointer *titles, size_t m, size_t *counts) const
    {
        std::fill(counts, counts + m, 0);
        if (ordered.empty())
            return;
        for (size_t width = ordered.size(); width > 1; width -= width / 2) {
            const size_t half = width / 2;
            for (size_t k = 0; k < m; ++k) {
                // A mask rather than a branch: the answers are unpredictable.
                const bool notAfter = !GoesFirst(titles[k], ordered[counts[k] + half - 1]);
                counts[k] += half & (size_t(0) - size_t(notAfter));
            }
        }
        for (size_t k = 0; k < m; ++k)
            counts[k] += !GoesFirst(titles[k], ordered[counts[k]]);
    }

    // The class pass; false, with the titles untouched, when the titles
    // fall into more than MaxClasses classes.
    bool SortByClasses(std::vector<TSoftPointer> &titles, std::vector<TSoftPointer> &scratch) const
    {
        const size_t n = titles.size();
        std::vector<TClass> classOf(n);
        std::vector<TSoftPointer> ordered;  // a representative per class, in order
        std::vector<TClass> orderedClass;   // the class of each of them
        for (size_t i = 0; i < n; i += Lanes) {
            for (size_t k = i + PrefetchDistance; k < std::min(i + PrefetchDistance + Lanes, n); ++k)
                Prefetch(titles[k]);
            const size_t m = std::min(Lanes, n - i);
            size_t counts[Lanes];
            Locate(ordered, &titles[i], m, counts);
            bool classAdded = false;
            for (size_t k = 0; k < m; ++k) {
                const TSoftPointer title = titles[i + k];
                // A class added for an earlier title of the group moved the
                // representatives: look again.
                if (classAdded)
                    Locate(ordered, &title, 1, &counts[k]);
                const size_t notAfter = counts[k];
                if (notAfter > 0 && !GoesFirst(ordered[notAfter - 1], title)) {
                    classOf[i + k] = orderedClass[notAfter - 1];
                    continue;
                }
                if (ordered.size() == MaxClasses)
                    return false;
                classOf[i + k] = static_cast<TClass>(ordered.size());
                const auto at = static_cast<std::ptrdiff_t>(notAfter);
                orderedClass.insert(orderedClass.begin() + at, classOf[i + k]);
                ordered.insert(ordered.begin() + at, title);
                classAdded = true;
            }
        }
        // Each class's first position in the result, then every title to its place.
        std::vector<uint32_t> next(ordered.size(), 0);
        for (TClass c : classOf)
            ++next[c];
        uint32_t position = 0;
        for (TClass c : orderedClass) {
            const uint32_t size = next[c];
            next[c] = position;
            position += size;
        }
        for (size_t i = 0; i < n; ++i)
            scratch[next[classOf[i]]++] = titles[i];
        titles.swap(scratch);
        return true;
    }

    // Sorts [lo, hi) into dst, using src (holding the same titles) as the
    // other buffer. Depth first, so each part is sorted completely while its
    // titles are still in the cache.
    void MergeSort(TSoftPointer *src, TSoftPointer *dst, size_t lo, size_t hi) const
    {
        if (hi - lo < 2)
            return;
        const size_t mid = lo + (hi - lo) / 2;
        MergeSort(dst, src, lo, mid);
        MergeSort(dst, src, mid, hi);
        Merge(src, lo, mid, hi, dst);
    }

    // Merges the ordered runs src[lo, mid) and src[mid, hi) into dst[lo, hi).
    // A title of the right run goes first only when the comparison asks for
    // it, so equal titles keep their order.
    void Merge(const TSoftPointer *src, size_t lo, size_t mid, size_t hi, TSoftPointer *dst) const
    {
        if (!GoesFirst(src[mid], src[mid - 1])) {
            std::copy(src + lo, src + hi, dst + lo);
            return;
        }
        size_t left = lo;
        size_t right = mid;
        size_t out = lo;
        while (left < mid && right < hi) {
            if (left + PrefetchDistance < mid)
                Prefetch(src[left + PrefetchDistance]);
            if (right + PrefetchDistance < hi)
                Prefetch(src[right + PrefetchDistance]);
            if (GoesFirst(src[right], src[left]))
                dst[out++] = src[right++];
            else
                dst[out++] = src[left++];
        }
        out = std::copy(src + left, src + mid, dst + out) - dst;
        std::copy(src + right, src + hi, dst + out);
    }

    const Compare &compare_;
};

}  // namespace TitleSorting

template <typename TTitle, typename Compare>
void SortTitlesBy(std::vector<const TTitle *> &titles, const Compare &compare)
{
    if (titles.size() >= 2)
        TitleSorting::TTitleSorter<TTitle, Compare>(compare).Sort(titles);
}
