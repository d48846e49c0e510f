#pragma once
// Ordering titles with a TSoftCompare, for TSoftList::Sort.

#include "SoftUnit.h"

#include <cstdint>
#include <vector>

// Sorts catalog indices by one of the four orderings through the catalog's
// OrderingNumbers, without calling the comparison: the order SortTitles
// gives. False, with the entries untouched, for any other comparison, for a
// date with a fraction (less than a day apart reads as equal, which is no
// order by number) and for numbers 2^32 or more apart. buffer is working
// memory, kept by the caller so that a re-sort touches no fresh pages. Throws
// as TSofts::Items for an entry outside the catalog.
bool SortByOrderingNumbers(std::vector<int32_t> &entries, const TSofts &catalog, const TSoftCompare &compare,
                           std::vector<uint64_t> &buffer);

// Re-orders the titles as an exchange sort would that swaps neighbours when
// the comparison answers negative: ascending, titles the comparison finds
// equal in their previous order. O(n log n) calls of the comparison; whatever
// it answers, the result is a permutation of the titles. A comparison that
// throws leaves the titles as they were.
void SortTitles(std::vector<const TSoft *> &titles, const TSoftCompare &compare);
