// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Title lists: ordered, filtered sequences of catalog indices over one
// catalog.

#include "FilterRec.h"
#include "SoftUnit.h"
#include "TitleSort.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// An ordered list of catalog indices over one catalog.
class TSoftList {
public:
    explicit TSoftList(const TSofts &catalog);

    void Reset();
    int Count() const { return static_cast<int>(entries_.size()); }
    // Shortens the list to its first n entries (n below 0 reads as 0); a
    // list never grows this way, only Reset fills it.
    void SetCount(int n);
    int IndexAt(int position) const;
    // Every entry, in list order.
    std::span<const int32_t> Indices() const { return entries_; }
    void SetIndexAt(int position, int index);
    // What the catalog keeps of the title at the position; none outside the
    // list.
    std::optional<TListedSoft> SoftAt(int position) const;
    // Stable: the order the exchange sort gives, with O(n log n) calls of
    // the comparison. Any answer of the comparison leaves a permutation.
    void Sort(const TSoftCompare &compare);
    // The same order for one of the four orderings, sorted by the numbers
    // it compares where it can (a re-sort of a long list reads a few bytes
    // of each title).
    void Sort(TSoftOrdering ordering);
    void Filter(const TSoftPredicate &keep);
    // The same for a search's criteria, tested inline for every title.
    void Filter(const TFilterMatcher &matches);
    int NextOf(int index) const;
    int PrevOf(int index) const;

private:
    std::vector<int32_t> entries_;
    const TSofts *catalog_;
    // The entries are every title of the catalog once, as Reset leaves them
    // and sorting or a filter that drops none keeps them.
    bool everyTitle_ = false;
    // The sorts' working memory, kept with the list.
    std::vector<uint32_t> sortClasses_;
    std::vector<int32_t> sortedEntries_;
};
