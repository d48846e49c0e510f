#include "SoftUnit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using TSoftPointer = const TSoft *;

// Merges the ordered runs src[lo, mid) and src[mid, hi) into dst[lo, hi).
// An element of the right run goes first only when the comparison asks for
// it, so equal elements keep their order: the result an exchange sort gives.
void MergeRuns(const TSoftPointer *src, size_t lo, size_t mid, size_t hi, TSoftPointer *dst,
               const TSoftCompare &compare)
{
    size_t left = lo;
    size_t right = mid;
    size_t out = lo;
    // Runs already in order cost one comparison.
    if (compare(*src[mid - 1], *src[mid]) >= 0) {
        std::copy(src + lo, src + hi, dst + lo);
        return;
    }
    while (left < mid && right < hi) {
        if (compare(*src[left], *src[right]) < 0)
            dst[out++] = src[right++];
        else
            dst[out++] = src[left++];
    }
    std::copy(src + left, src + mid, dst + out);
    std::copy(src + right, src + hi, dst + out + (mid - left));
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

TSoftList::TSoftList(const TSofts &catalog) : catalog_(&catalog)
{
    Reset();
}

void TSoftList::Reset()
{
    entries_.resize(catalog_->Count());
    for (size_t p = 0; p < entries_.size(); ++p)
        entries_[p] = static_cast<int32_t>(p);
}

void TSoftList::SetCount(int n)
{
    if (n < Count())
        entries_.resize(std::max(n, 0));
}

int TSoftList::IndexAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    return entries_[position];
}

void TSoftList::SetIndexAt(int position, int index)
{
    if (position >= 0 && position < Count())
        entries_[position] = index;
}

const TSoft *TSoftList::SoftAt(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return &catalog_->Items(entries_[position]);
}

// A bottom-up merge sort over pointers to the titles, gathered once. It only
// moves pointers between two buffers, so whatever the comparison answers the
// list stays a permutation; and since the entries are written back only at
// the end, a comparison that throws leaves the list as it was.
void TSoftList::Sort(const TSoftCompare &compare)
{
    const size_t n = entries_.size();
    if (n < 2)
        return;
    std::vector<TSoftPointer> run(n);
    for (size_t p = 0; p < n; ++p)
        run[p] = &catalog_->Items(entries_[p]);
    std::vector<TSoftPointer> merged(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            if (mid < hi)
                MergeRuns(run.data(), lo, mid, hi, merged.data(), compare);
            else
                std::copy(run.begin() + lo, run.begin() + hi, merged.begin() + lo);
        }
        run.swap(merged);
    }
    const TSoft *first = &catalog_->Items(0);
    for (size_t p = 0; p < n; ++p)
        entries_[p] = static_cast<int32_t>(run[p] - first);
}

void TSoftList::Filter(const TSoftPredicate &keep)
{
    size_t kept = 0;
    for (size_t p = 0; p < entries_.size(); ++p) {
        if (keep(catalog_->Items(entries_[p])))
            entries_[kept++] = entries_[p];
    }
    entries_.resize(kept);
}

int TSoftList::NextOf(int index) const
{
    for (size_t p = 0; p + 1 < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p + 1];
    }
    return -1;
}

int TSoftList::PrevOf(int index) const
{
    for (size_t p = 1; p < entries_.size(); ++p) {
        if (entries_[p] == index)
            return entries_[p - 1];
    }
    return -1;
}

int32_t ComparePlatform(const TSoft &left, const TSoft &right)
{
    return ClampToInt32(int64_t(right.Platform) - left.Platform);
}

// The difference truncated toward zero, so dates less than a day apart are
// equal; beyond the 32-bit range it keeps its sign, and a NaN difference
// (a NaN date, or two equal infinities) reads as equal.
int32_t CompareReleaseDate(const TSoft &left, const TSoft &right)
{
    const double difference = right.ReleaseDate - left.ReleaseDate;
    if (std::isnan(difference))
        return 0;
    if (difference >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (difference <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}

int32_t ComparePrice(const TSoft &left, const TSoft &right)
{
    return ClampToInt32(int64_t(right.Price) - left.Price);
}

int32_t CompareGenre(const TSoft &left, const TSoft &right)
{
    return ClampToInt32(int64_t(right.Genre) - left.Genre);
}
