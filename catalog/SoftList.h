// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Title lists: ordered, filtered sequences of catalog indices over one
// catalog.

#include "EveryTitleSort.h"
#include "FilterRec.h"
#include "SoftUnit.h"
#include "TitleSort.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// What a change of a list's entries tells whoever shows it.
struct TListChange {
    // A re-sort: the same entries in another order.
    bool Sorted = false;
    // After a re-sort, the first position of the title that stood at the
    // watcher's followed position; -1 for none.
    int Followed = -1;
};

// Whoever shows a list: the position it keeps with its title across a
// re-sort, and what it does once the entries changed.
struct TListWatcher {
    std::function<int()> FollowedPosition;
    std::function<void(const TListChange &change)> Changed;
};

// An ordered list of catalog indices over one catalog. A re-sort of every
// title goes on on a thread of its own after Sort returns; whatever reads
// the list waits for it, except IndexAt for the places Preview worked out.
class TSoftList;

// The changes a list goes through while one lives (a refill: Reset, then a
// filter) are told to its watcher once, as a refill, when it ends; not
// while an exception leaves it, as none would have been told after it.
class TListChanges {
public:
    explicit TListChanges(TSoftList &list);
    // Tells the watcher, which may throw.
    ~TListChanges() noexcept(false);
    TListChanges(const TListChanges &) = delete;
    TListChanges &operator=(const TListChanges &) = delete;

private:
    TSoftList &list_;
    const int exceptions_;
};

class TSoftList {
public:
    // Every title, in catalog order.
    explicit TSoftList(const TSofts &catalog);
    // The catalog indices given, which may repeat or lie outside the catalog.
    TSoftList(const TSofts &catalog, const std::vector<int32_t> &entries);
    // A copy waits for the list's sort; it has no watcher of its own.
    TSoftList(const TSoftList &other);
    TSoftList &operator=(const TSoftList &other);

    // The one watcher told of every change of the entries, after it; a
    // later one replaces it. Watching leaves the list as it is.
    void Watch(TListWatcher watcher) const;

    void Reset();
    int Count() const { return catalogOrder_ ? inOrder_ : static_cast<int>(entries_.size()); }
    // Shortens the list to its first n entries (n below 0 reads as 0); a
    // list never grows this way, only Reset fills it.
    void SetCount(int n);
    int IndexAt(int position) const;
    // Works out the entries at [first, first + count) while a sort is still
    // under way, so that IndexAt answers for them at once: a page shows the
    // rows in view of a long list before the rest is in order. Waits for the
    // sort instead when more are asked than a page shows.
    void Preview(int first, int count) const;
    // Every entry, in list order.
    std::span<const int32_t> Indices() const;
    // The first position of the title; -1 when it is not listed.
    int PositionOf(int32_t index) const;
    void SetIndexAt(int position, int index);
    // What the catalog keeps of the title at the position; none outside the
    // list.
    std::optional<TListedSoft> SoftAt(int position) const;
    // Stable: the order the exchange sort gives, with O(n log n) calls of
    // the comparison. Any answer of the comparison leaves a permutation.
    void Sort(const TSoftCompare &compare);
    // The same order for one of the four orderings, sorted by the numbers
    // it compares where it can (a re-sort of a long list reads a few bytes
    // of each title). Answers the first position of the title that stood at
    // `follow`; -1 for a position outside the list.
    int Sort(TSoftOrdering ordering, int follow = -1);
    void Filter(const TSoftPredicate &keep);
    // The same for a search's criteria, tested inline for every title.
    void Filter(const TFilterMatcher &matches);
    // Keeps the entries whose catalog index keep accepts.
    void FilterIndices(const std::function<bool(int32_t index)> &keep);
    int NextOf(int index) const;
    int PrevOf(int index) const;

private:
    // Waits for a sort under way.
    void Settle() const;
    // Writes the entries of a list in catalog order out, for whatever reads
    // or changes them one by one.
    void Materialise() const;
    void Announce(const TListChange &change);
    // Keeps the entries whose title's row keep accepts; on several threads
    // at once when `threads`, otherwise in list order.
    template <typename KeepRow>
    void FilterRows(bool threads, const KeepRow &keep);

    friend class TListChanges;

    mutable TEntries entries_;
    const TSofts *catalog_;
    // The list is every title in catalog order, entries_ left empty: the
    // list a catalog starts with takes no memory of its own (12 MB at
    // 3,000,000 titles) until something changes it. entries_ keeps its room
    // from earlier fills, so a search after Reset writes into memory already
    // taken; a search that drops no title keeps the catalog order.
    mutable bool catalogOrder_ = false;
    // The titles of such a list: the catalog's count at the Reset, which a
    // later load of the catalog leaves as it was.
    int inOrder_ = 0;
    // The entries are every title of the catalog once, as Reset leaves them
    // and sorting or a filter that drops none keeps them.
    bool everyTitle_ = false;
    // The sorts' working memory, kept with the list.
    std::vector<uint32_t> sortClasses_;
    TEntries sortedEntries_;
    // Entries of a sort under way worked out ahead: those from
    // previewFirst_ on.
    mutable int previewFirst_ = 0;
    mutable std::vector<int32_t> previewed_;
    // A sort of every title under way: it reads sortedEntries_ and fills
    // entries_. Last, so that it is through before they go.
    mutable std::unique_ptr<TEveryTitleSort> sorting_;
    mutable TListWatcher watcher_;
    // Changes held back while a TListChanges lives, and whether one came.
    int held_ = 0;
    bool heldChange_ = false;
};
