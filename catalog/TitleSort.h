#pragma once
// Ordering titles with a TSoftCompare, for TSoftList::Sort.

#include "SoftUnit.h"

#include <vector>

// Re-orders the titles as an exchange sort would that swaps neighbours when
// the comparison answers negative: ascending, titles the comparison finds
// equal in their previous order. O(n log n) calls of the comparison; whatever
// it answers, the result is a permutation of the titles. A comparison that
// throws leaves the titles as they were.
void SortTitles(std::vector<const TSoft *> &titles, const TSoftCompare &compare);
