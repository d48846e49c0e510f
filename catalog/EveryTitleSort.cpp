// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EveryTitleSort.h"

#include "BackgroundWork.h"
#include "TitleListing.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace {

// A list this long is also filled by a second thread: a thread costs less
// than a tenth of what half of the list takes.
constexpr size_t HelpedFrom = size_t{1} << 16;
constexpr size_t Block = 4096;
// The second thread gives way to the program's own thread and the display
// server, which paint the rows in view meanwhile: what it leaves, Complete
// takes on.
constexpr int HelperNice = 10;
constexpr size_t PrefetchDistance = 16;

// The pass: one thread takes blocks of the list from its front and fills
// each class from its first place on; the second takes blocks from the
// back, each block last entry first, and fills each class from its last
// place down. Where the two meet, every class is full, its entries in list
// order. A second thread that starts late, on a busy machine, takes fewer
// blocks; one alone fills the whole list. InOrder: the list as it was is
// every title in catalog order, which the pass reads without a list.
template <typename TClass, bool InOrder>
class TEveryTitleFill final : public TEveryTitleSort {
public:
    TEveryTitleFill(std::span<const int32_t> entries, const std::vector<TClass> &classesOf,
                    const std::vector<uint32_t> &starts, std::span<int32_t> sorted)
        : in_(entries), n_(sorted.size()), of_(classesOf.data()), starts_(starts), out_(sorted),
          unclaimed_((sorted.size() + Block - 1) / Block)
    {
        if (n_ >= HelpedFrom)
            helper_ = TBackgroundJob([this](const std::stop_token &) { Fill(false); }, {}, HelperNice);
    }

    void EntriesAt(size_t first, size_t count, int32_t *entries) const override
    {
        const size_t end = std::min(first + count, n_);
        if (first >= end)
            return;
        const uint32_t lowest = ClassAt(first);
        std::vector<uint32_t> seen(ClassAt(end - 1) - lowest + 1);
        // Each direction walks the list until it has met every place it
        // answers for: the k-th entry of a class met is the class's k-th.
        for (const bool fromFront : {true, false}) {
            size_t wanted = 0;
            for (size_t place = first; place < end; ++place)
                wanted += NearerFront(place) == fromFront;
            std::fill(seen.begin(), seen.end(), 0);
            for (size_t step = 0; wanted > 0 && step < n_; ++step) {
                const size_t at = fromFront ? step : n_ - 1 - step;
                const uint32_t c = ClassOfEntryAt(at, fromFront ? at + PrefetchDistance : at - PrefetchDistance);
                if (c < lowest || c - lowest >= seen.size())
                    continue;
                const uint32_t k = seen[c - lowest]++;
                const size_t place = fromFront ? starts_[c] + k : starts_[c + 1] - 1 - k;
                if (place >= first && place < end && NearerFront(place) == fromFront) {
                    entries[place - first] = EntryAt(at);
                    --wanted;
                }
            }
        }
    }

    // The entries of its class before it, or after it, counted from the
    // nearer end of the list.
    size_t PlaceOf(size_t position) const override
    {
        const size_t n = n_;
        const uint32_t c = of_[EntryAt(position)];
        const bool fromFront = position < n - position;
        size_t before = 0;
        for (size_t step = 0; step < (fromFront ? position : n - 1 - position); ++step) {
            const size_t at = fromFront ? step : n - 1 - step;
            before += ClassOfEntryAt(at, fromFront ? at + PrefetchDistance : at - PrefetchDistance) == c;
        }
        return fromFront ? starts_[c] + before : starts_[c + 1] - 1 - before;
    }

    bool Done() const override { return helper_.Done(); }

    void Complete() override
    {
        Fill(true);
        helper_.Wait();
    }

private:
    // The class whose places hold the sorted list's place.
    uint32_t ClassAt(size_t place) const
    {
        return static_cast<uint32_t>(std::upper_bound(starts_.begin(), starts_.end(), place) - starts_.begin() - 1);
    }

    // A place in the first half of its class is worked out from the list's
    // front, one in the second half from its back.
    bool NearerFront(size_t place) const
    {
        const uint32_t c = ClassAt(place);
        return 2 * (place - starts_[c]) < starts_[c + 1] - starts_[c];
    }

    // The class of the entry at the position, fetching the class of the
    // entry at `ahead` into the cache (none when `ahead` lies outside the
    // list, as it does past either end).
    uint32_t ClassOfEntryAt(size_t at, size_t ahead) const
    {
        if (!InOrder && ahead < n_)
            __builtin_prefetch(of_ + in_[ahead]);
        return of_[EntryAt(at)];
    }

    int32_t EntryAt(size_t at) const { return InOrder ? static_cast<int32_t>(at) : in_[at]; }

    // The next block from the front is kept high in unclaimed_, the block
    // after the next from the back low.
    static constexpr unsigned FrontShift = 32;

    std::optional<size_t> Claim(bool fromFront)
    {
        uint64_t range = unclaimed_.load();
        for (;;) {
            const uint64_t front = range >> FrontShift;
            const uint64_t back = range & 0xFFFFFFFFu;
            if (front >= back)
                return std::nullopt;
            const uint64_t taken = fromFront ? range + (uint64_t{1} << FrontShift) : range - 1;
            if (unclaimed_.compare_exchange_weak(range, taken))
                return fromFront ? front : back - 1;
        }
    }

    void Fill(bool fromFront)
    {
        std::vector<uint32_t> next(fromFront ? starts_.begin() : starts_.begin() + 1,
                                   fromFront ? starts_.end() - 1 : starts_.end());
        uint32_t *const place = next.data();
        const int32_t *const in = in_.data();
        const TClass *const of = of_;
        int32_t *const out = out_.data();
        const size_t n = n_;
        const auto entry = [in](size_t at) { return InOrder ? static_cast<int32_t>(at) : in[at]; };
        uint32_t places[Block];
        while (const std::optional<size_t> block = Claim(fromFront)) {
            const size_t first = *block * Block;
            const size_t m = std::min(Block, n - first);
            // The places of a block are taken before any entry is written:
            // a write whose place is still being worked out would hold up
            // the next entry's look at the places.
            if (fromFront) {
                for (size_t i = 0; i < m; ++i)
                    places[i] = place[of[entry(first + i)]]++;
            } else {
                for (size_t i = m; i-- > 0;)
                    places[i] = --place[of[entry(first + i)]];
            }
            for (size_t i = 0; i < m; ++i)
                out[places[i]] = entry(first + i);
        }
    }

    std::span<const int32_t> in_;  // empty InOrder
    size_t n_;
    const TClass *of_;
    const std::vector<uint32_t> &starts_;
    std::span<int32_t> out_;
    std::atomic<uint64_t> unclaimed_;
    // Last: it is joined before anything it reads goes.
    TBackgroundJob helper_;
};

template <bool InOrder>
std::unique_ptr<TEveryTitleSort> StartSorting(std::span<const int32_t> entries, const TTitleListing &listing,
                                              TSoftOrdering ordering, std::span<int32_t> sorted)
{
    const TTitleListing::TClasses &classes = listing.Classes(ordering.Number());
    if (classes.Starts.empty() || sorted.size() != listing.Count())
        return nullptr;
    if (classes.Tiny.size() == listing.Count())
        return std::make_unique<TEveryTitleFill<uint8_t, InOrder>>(entries, classes.Tiny, classes.Starts, sorted);
    if (classes.Narrow.size() == listing.Count())
        return std::make_unique<TEveryTitleFill<uint16_t, InOrder>>(entries, classes.Narrow, classes.Starts, sorted);
    return std::make_unique<TEveryTitleFill<uint32_t, InOrder>>(entries, classes.Wide, classes.Starts, sorted);
}

}  // namespace

std::unique_ptr<TEveryTitleSort> StartSortingEveryTitle(std::span<const int32_t> entries, const TTitleListing &listing,
                                                        TSoftOrdering ordering, std::span<int32_t> sorted)
{
    if (entries.size() != sorted.size())
        return nullptr;
    return StartSorting<false>(entries, listing, ordering, sorted);
}

std::unique_ptr<TEveryTitleSort> StartSortingInCatalogOrder(const TTitleListing &listing, TSoftOrdering ordering,
                                                            std::span<int32_t> sorted)
{
    return StartSorting<true>({}, listing, ordering, sorted);
}
