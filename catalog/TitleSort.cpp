#include "TitleSort.h"

#include "TitleListing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <thread>

namespace {

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A list this long is sorted in two halves at once: a thread costs less
// than a tenth of what a half of it takes.
constexpr size_t TwoHalvesFrom = size_t{1} << 16;

// Runs part(0) and part(1) on two threads when `both`, else part(0) alone.
template <typename Part>
void OnePartEach(bool both, const Part &part)
{
    std::jthread second;
    if (both)
        second = std::jthread([&part] { part(1); });
    part(0);
}

// Writes entries [first, end) to out at the next place of their class,
// advancing next. The places of a block of entries are taken before any of
// them is written: a write whose place is still being worked out would hold
// up the next entry's look at the places, or have it start over.
void PutInPlaces(const int32_t *in, const uint32_t *classOf, size_t first, size_t end, uint32_t *next, int32_t *out)
{
    constexpr size_t Block = 256;
    uint32_t places[Block];
    for (size_t at = first; at < end; at += Block) {
        const size_t m = std::min(Block, end - at);
        for (size_t i = 0; i < m; ++i)
            places[i] = next[classOf[at + i]]++;
        for (size_t i = 0; i < m; ++i)
            out[places[i]] = in[at + i];
    }
}

// What the first pass learns of a half of the list: how many entries each
// class has, and where it met an entry outside the catalog or one without
// a class.
struct THalf {
    size_t First = 0;
    size_t End = 0;
    std::vector<uint32_t> Counts;
    size_t Outside = SIZE_MAX;
    bool Unclassed = false;
};

// Counting: a first pass finds each entry's class and how many entries each
// class has, a second puts every entry after those of the classes before its
// own, in list order. The two halves of a long list are counted and put at
// once, the first half's entries of a class before the second's.
template <typename TClass>
bool SortByClassesOf(std::vector<int32_t> &entries, const TSofts &catalog, const std::vector<TClass> &classesOf,
                     uint32_t classCount, std::vector<uint32_t> &classOf, std::vector<int32_t> &sorted)
{
    constexpr size_t PrefetchDistance = 16;
    constexpr TClass NoClass = std::numeric_limits<TClass>::max();
    const size_t n = entries.size();
    classOf.resize(std::max(classOf.size(), n));
    sorted.resize(std::max(sorted.size(), n));
    const bool twoHalves = n >= TwoHalvesFrom;
    std::array<THalf, 2> halves;
    halves[0].End = twoHalves ? n / 2 : n;
    halves[1].First = halves[0].End;
    halves[1].End = n;
    for (THalf &half : halves)
        if (half.First < half.End)
            half.Counts.assign(classCount, 0);
    // Plain pointers, so that the loops keep everything in registers.
    const int32_t *const in = entries.data();
    const TClass *const of = classesOf.data();
    const size_t titles = classesOf.size();
    uint32_t *const classOfEntry = classOf.data();
    OnePartEach(twoHalves, [&](int part) {
        THalf &half = halves[static_cast<size_t>(part)];
        uint32_t *const counts = half.Counts.data();
        for (size_t p = half.First; p < half.End; ++p) {
            const size_t index = static_cast<uint32_t>(in[p]);
            if (index >= titles) [[unlikely]] {
                half.Outside = p;
                return;
            }
            if (p + PrefetchDistance < half.End)
                __builtin_prefetch(of + std::min<size_t>(static_cast<uint32_t>(in[p + PrefetchDistance]), titles - 1));
            const TClass c = of[index];
            if (c == NoClass) [[unlikely]] {
                half.Unclassed = true;
                return;
            }
            classOfEntry[p] = c;
            ++counts[c];
        }
    });
    for (const THalf &half : halves)
        if (half.Outside != SIZE_MAX)
            catalog.Listed(in[half.Outside]);  // throws, naming the index
    if (halves[0].Unclassed || halves[1].Unclassed)
        return false;

    // Each half's first place for each class, the halves' counts replaced.
    uint32_t place = 0;
    for (size_t c = 0; c < classCount; ++c) {
        for (THalf &half : halves) {
            if (half.Counts.empty())
                continue;
            const uint32_t count = half.Counts[c];
            half.Counts[c] = place;
            place += count;
        }
    }
    int32_t *const out = sorted.data();
    OnePartEach(twoHalves, [&](int part) {
        THalf &half = halves[static_cast<size_t>(part)];
        PutInPlaces(in, classOfEntry, half.First, half.End, half.Counts.data(), out);
    });
    entries.swap(sorted);
    entries.resize(n);  // within the room both have
    return true;
}

}  // namespace

bool SortByClasses(std::vector<int32_t> &entries, const TSofts &catalog, TSoftOrdering ordering,
                   std::vector<uint32_t> &classOf, std::vector<int32_t> &sorted)
{
    const TTitleListing &listing = catalog.Listing();
    const TTitleListing::TClasses &classes = listing.Classes(ordering.Number());
    if (classes.Narrow.size() == listing.Count())
        return SortByClassesOf(entries, catalog, classes.Narrow, classes.Count, classOf, sorted);
    if (classes.Wide.size() == listing.Count())
        return SortByClassesOf(entries, catalog, classes.Wide, classes.Count, classOf, sorted);
    return false;  // not classed
}

int32_t CompareKeys(int32_t left, int32_t right)
{
    return ClampToInt32(int64_t(right) - left);
}

// The difference truncated toward zero, so dates less than a day apart are
// equal; beyond the 32-bit range it keeps its sign, and a NaN difference
// (a NaN date, or two equal infinities) reads as equal.
int32_t CompareKeys(double left, double right)
{
    const double difference = right - left;
    if (std::isnan(difference))
        return 0;
    if (difference >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (difference <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}
