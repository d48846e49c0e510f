// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TitleSort.h"

#include "BackgroundWork.h"
#include "TitleListing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// A list this long is sorted in parts by two threads: a thread costs less
// than a tenth of what half of the list takes.
constexpr size_t PartsFrom = size_t{1} << 16;
constexpr size_t Parts = 16;
// Beyond this many classes a list is one part: every part counts each class.
constexpr size_t MaxClassesInParts = size_t{1} << 16;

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

// What the first pass learns of a part of the list: how many entries each
// class has, and where it met an entry outside the catalog or one without a
// class.
struct TPart {
    size_t First = 0;
    size_t End = 0;
    std::vector<uint32_t> Counts;
    size_t Outside = SIZE_MAX;
    bool Unclassed = false;
};

// Counting: a first pass finds each entry's class and how many entries each
// class has, a second puts every entry after those of the classes before its
// own, in list order. A long list is counted and put in parts by two threads,
// the entries of a class from one part before those from the next.
template <typename TClass>
bool SortByClassesOf(TEntries &entries, const TSofts &catalog, const std::vector<TClass> &classesOf,
                     uint32_t classCount, std::vector<uint32_t> &classOf, TEntries &sorted)
{
    constexpr size_t PrefetchDistance = 16;
    constexpr TClass NoClass = std::numeric_limits<TClass>::max();
    const size_t n = entries.size();
    classOf.resize(std::max(classOf.size(), n));
    sorted.resize(std::max(sorted.size(), n));
    const bool inParts = n >= PartsFrom && classCount <= MaxClassesInParts;
    std::vector<TPart> parts(inParts ? Parts : 1);
    for (size_t k = 0; k < parts.size(); ++k) {
        parts[k].First = n * k / parts.size();
        parts[k].End = n * (k + 1) / parts.size();
        parts[k].Counts.assign(classCount, 0);
    }
    // Plain pointers, so that the loops keep everything in registers.
    const int32_t *const in = entries.data();
    const TClass *const of = classesOf.data();
    const size_t titles = classesOf.size();
    uint32_t *const classOfEntry = classOf.data();
    InParts(parts.size(), inParts ? 2 : 1, [&](size_t k) {
        TPart &part = parts[k];
        uint32_t *const counts = part.Counts.data();
        for (size_t p = part.First; p < part.End; ++p) {
            const size_t index = static_cast<uint32_t>(in[p]);
            if (index >= titles) [[unlikely]] {
                part.Outside = p;
                return;
            }
            if (p + PrefetchDistance < part.End)
                __builtin_prefetch(of + std::min<size_t>(static_cast<uint32_t>(in[p + PrefetchDistance]), titles - 1));
            const TClass c = of[index];
            if (c == NoClass) [[unlikely]] {
                part.Unclassed = true;
                return;
            }
            classOfEntry[p] = c;
            ++counts[c];
        }
    });
    for (const TPart &part : parts) {
        if (part.Outside != SIZE_MAX)
            catalog.Listed(in[part.Outside]);  // throws, naming the index
        if (part.Unclassed)
            return false;
    }

    // Each part's first place for each class, the parts' counts replaced.
    uint32_t place = 0;
    for (size_t c = 0; c < classCount; ++c) {
        for (TPart &part : parts) {
            const uint32_t count = part.Counts[c];
            part.Counts[c] = place;
            place += count;
        }
    }
    int32_t *const out = sorted.data();
    InParts(parts.size(), inParts ? 2 : 1, [&](size_t k) {
        TPart &part = parts[k];
        PutInPlaces(in, classOfEntry, part.First, part.End, part.Counts.data(), out);
    });
    entries.swap(sorted);
    entries.resize(n);  // within the room both have
    return true;
}

}  // namespace

bool SortByClasses(TEntries &entries, const TSofts &catalog, TSoftOrdering ordering, std::vector<uint32_t> &classOf,
                   TEntries &sorted)
{
    const TTitleListing &listing = catalog.Listing();
    const TTitleListing::TClasses &classes = listing.Classes(ordering.Number());
    if (classes.Tiny.size() == listing.Count())
        return SortByClassesOf(entries, catalog, classes.Tiny, classes.Count, classOf, sorted);
    const bool narrow = classes.Narrow.size() == listing.Count();
    if (!narrow && classes.Wide.size() != listing.Count())
        return false;  // not classed
    if (narrow)
        return SortByClassesOf(entries, catalog, classes.Narrow, classes.Count, classOf, sorted);
    return SortByClassesOf(entries, catalog, classes.Wide, classes.Count, classOf, sorted);
}
