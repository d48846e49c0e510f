// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Re-sorting a list that holds every title of the catalog once by one of
// the four orderings. Where each class begins is known beforehand
// (TTitleListing::TClasses::Starts), so every entry goes to its place in one
// pass, and the entry of any one place can be worked out alone: a list of a
// million titles shows its first rows long before the pass is through. The
// pass runs on a thread of its own while the caller goes on.

#include "SoftOrdering.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TTitleListing;

// A sort under way: it reads the list as it was and writes the sorted list,
// both of which stay where they are until Complete has returned.
class TEveryTitleSort {
public:
    virtual ~TEveryTitleSort() = default;

    // The entries that will stand at [first, first + count) of the sorted
    // list (within it), without waiting for the pass. Each is found from the
    // nearer end of its class: the rows near a class's first or last place
    // cost a short look at the list.
    virtual void EntriesAt(size_t first, size_t count, int32_t *entries) const = 0;
    // Where the entry at the position of the list as it was will stand.
    virtual size_t PlaceOf(size_t position) const = 0;
    // The pass has written every entry: Complete will not wait.
    virtual bool Done() const = 0;
    // Takes the rest of the pass on this thread too and waits for it.
    virtual void Complete() = 0;
};

// Starts sorting `entries`, every title of the catalog once, into `sorted`
// (as long): from the back on a second thread when the list is long, the
// rest by Complete. Null, with nothing started, when the ordering leaves a
// title without a class.
std::unique_ptr<TEveryTitleSort> StartSortingEveryTitle(std::span<const int32_t> entries, const TTitleListing &listing,
                                                        TSoftOrdering ordering, std::span<int32_t> sorted);
// The same for the list of every title in catalog order, which it reads
// without a list: `sorted` is as long as the catalog.
std::unique_ptr<TEveryTitleSort> StartSortingInCatalogOrder(const TTitleListing &listing, TSoftOrdering ordering,
                                                            std::span<int32_t> sorted);
