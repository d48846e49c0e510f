#include "TitleSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

// The four orderings on whole numbers are sorted by those numbers (a radix
// sort, SortByOrderingNumbers); what remains calls the comparison. The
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

namespace {

using TSoftPointer = const TSoft *;

// Above this many classes the class pass gives way to the merge sort; it
// bounds the cost of keeping the representatives in order.
constexpr size_t MaxClasses = 8192;
using TClass = uint16_t;
static_assert(MaxClasses <= 65536);
// Titles located together: their bisections are independent, so the
// processor overlaps their comparisons instead of waiting on each in turn.
constexpr size_t Lanes = 8;
// How far ahead the titles are fetched into the cache.
constexpr size_t PrefetchDistance = 16;

// The orderings read the numbers after the title, which may span two cache
// lines.
void Prefetch(TSoftPointer title)
{
    __builtin_prefetch(&title->Platform);
    __builtin_prefetch(&title->Genre);
}

template <typename Compare>
class TTitleSorter {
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
                orderedClass.insert(orderedClass.begin() + notAfter, classOf[i + k]);
                ordered.insert(ordered.begin() + notAfter, title);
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

// A date as a whole number; false when it has a fraction or is no finite
// number within ±2^62, so that any two such numbers differ by less than 2^63.
bool WholeDate(double date, int64_t &number)
{
    constexpr double Limit = 4611686018427387904.0;  // 2^62
    if (!(std::fabs(date) <= Limit) || std::trunc(date) != date)
        return false;
    number = static_cast<int64_t>(date);
    return true;
}

// The stable order of the entries by the number that read gives each
// catalog index (false when it refuses one): each entry becomes its number
// above the least one in the high half of a word, its index in the low half,
// and a radix sort on the high half, least significant digit first, keeps
// equal numbers in list order. A day number or a price spans two digits at
// most.
template <typename Read>
bool SortByNumber(std::vector<int32_t> &entries, const TSofts &catalog, std::vector<uint64_t> &buffer, Read read)
{
    const size_t n = entries.size();
    if (buffer.size() < 2 * n)
        buffer.resize(2 * n);
    uint64_t *keyed = buffer.data();
    uint64_t *spare = keyed + n;
    int64_t least = std::numeric_limits<int64_t>::max();
    int64_t greatest = std::numeric_limits<int64_t>::min();
    for (size_t p = 0; p < n; ++p) {
        if (entries[p] < 0 || entries[p] >= catalog.Count())
            catalog.Items(entries[p]);  // throws, naming the index
        int64_t number = 0;
        if (!read(entries[p], number))
            return false;
        spare[p] = static_cast<uint64_t>(number);
        least = std::min(least, number);
        greatest = std::max(greatest, number);
    }
    const uint64_t span = static_cast<uint64_t>(greatest) - static_cast<uint64_t>(least);
    if (span > std::numeric_limits<uint32_t>::max())
        return false;
    for (size_t p = 0; p < n; ++p)
        keyed[p] = (spare[p] - static_cast<uint64_t>(least)) << 32 | static_cast<uint32_t>(entries[p]);

    constexpr unsigned DigitBits = 11;  // the counts stay in the first-level cache
    constexpr uint64_t DigitMask = (uint64_t(1) << DigitBits) - 1;
    for (unsigned shift = 0; shift < 32 && (span >> shift) != 0; shift += DigitBits) {
        uint32_t next[DigitMask + 1] = {};
        for (size_t p = 0; p < n; ++p)
            ++next[(keyed[p] >> (32 + shift)) & DigitMask];
        uint32_t position = 0;
        for (uint32_t &count : next)
            position += std::exchange(count, position);
        for (size_t p = 0; p < n; ++p)
            spare[next[(keyed[p] >> (32 + shift)) & DigitMask]++] = keyed[p];
        std::swap(keyed, spare);
    }
    for (size_t p = 0; p < n; ++p)
        entries[p] = static_cast<int32_t>(static_cast<uint32_t>(keyed[p]));
    return true;
}

using TCompareFunction = int32_t (*)(const TSoft &, const TSoft &);

}  // namespace

bool SortByOrderingNumbers(std::vector<int32_t> &entries, const TSofts &catalog, const TSoftCompare &compare,
                           std::vector<uint64_t> &buffer)
{
    const TCompareFunction *function = compare.target<TCompareFunction>();
    if (!function)
        return false;
    const std::vector<TOrderingNumbers> &numbers = catalog.OrderingNumbers();
    auto byMember = [&](int32_t TOrderingNumbers::*member) {
        return SortByNumber(entries, catalog, buffer, [&](int32_t index, int64_t &number) {
            number = numbers[static_cast<size_t>(index)].*member;
            return true;
        });
    };
    if (*function == ComparePlatform)
        return byMember(&TOrderingNumbers::Platform);
    if (*function == ComparePrice)
        return byMember(&TOrderingNumbers::Price);
    if (*function == CompareGenre)
        return byMember(&TOrderingNumbers::Genre);
    if (*function == CompareReleaseDate) {
        return SortByNumber(entries, catalog, buffer, [&](int32_t index, int64_t &number) {
            return WholeDate(numbers[static_cast<size_t>(index)].ReleaseDate, number);
        });
    }
    return false;
}

// A plain function (the four orderings) is called directly rather than
// through the std::function around it.
void SortTitles(std::vector<const TSoft *> &titles, const TSoftCompare &compare)
{
    if (titles.size() < 2)
        return;
    if (const TCompareFunction *function = compare.target<TCompareFunction>())
        TTitleSorter<TCompareFunction>(*function).Sort(titles);
    else
        TTitleSorter<TSoftCompare>(compare).Sort(titles);
}
