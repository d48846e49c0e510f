// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilterRec.h"

#include "Formatting.h"
#include "jstrm.h"

#include <limits>

// Release years run from that of -infinity to that of +infinity; bounds
// around both need no date arithmetic per title.
TFilterMatcher::TFilterMatcher(const TFilterRec &criteria)
    : criteria_(criteria), keyword_(NormalizeKeyword(criteria.Keyword)),
      anyYear_(criteria.YearFrom <= ReleaseYear(-std::numeric_limits<double>::infinity())
               && criteria.YearTo >= ReleaseYear(std::numeric_limits<double>::infinity()))
{
}

// The cheap numeric tests come first; the result is the same in any order.
bool TFilterMatcher::operator()(const TSoft &title) const
{
    if (criteria_.GenreFilter >= 1 && title.Genre != criteria_.GenreFilter)
        return false;
    if (criteria_.PlatformFilter >= 1 && title.Platform != criteria_.PlatformFilter)
        return false;
    if (title.Price < criteria_.PriceFrom || title.Price > criteria_.PriceTo)
        return false;
    if (criteria_.VideoOnly && !(title.HasCM || title.HasDemo || title.HasGraph))
        return false;
    if (!anyYear_) {
        const int32_t year = ReleaseYear(title.ReleaseDate);
        if (year < criteria_.YearFrom || year > criteria_.YearTo)
            return false;
    }
    if (keyword_.empty())
        return true;
    // A title built in memory rather than read from a catalog file has not
    // been folded yet.
    if (title.NormalizedTitle.empty() && !title.Title.empty())
        return ContainsAtCharBoundary(NormalizeKeyword(title.Title), keyword_);
    return ContainsAtCharBoundary(title.NormalizedTitle, keyword_);
}

bool MatchesCriteria(const TFilterRec &criteria, const TSoft &title)
{
    return TFilterMatcher(criteria)(title);
}
