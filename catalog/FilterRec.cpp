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

bool TFilterMatcher::InYears(double releaseDate) const
{
    const int32_t year = ReleaseYear(releaseDate);
    return year >= criteria_.YearFrom && year <= criteria_.YearTo;
}

bool TFilterMatcher::HasKeyword(const TListedSoft &title) const
{
    // A title built in memory rather than read from a catalog file has not
    // been folded yet.
    if (title.NormalizedTitle.empty() && !title.Title.empty())
        return ContainsAtCharBoundary(NormalizeKeyword(std::string(title.Title)), keyword_);
    return ContainsAtCharBoundary(title.NormalizedTitle, keyword_);
}

bool MatchesCriteria(const TFilterRec &criteria, const TListedSoft &title)
{
    return TFilterMatcher(criteria)(title);
}
