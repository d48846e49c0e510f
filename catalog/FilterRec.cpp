// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FilterRec.h"

#include "DescriptionText.h"
#include "Formatting.h"
#include "KanaFolding.h"
#include "jstrm.h"

#include <limits>

// Release years run from that of -infinity to that of +infinity; bounds
// around both need no date arithmetic per title.
TFilterMatcher::TFilterMatcher(const TFilterRec &criteria)
    : criteria_(criteria), keyword_(NormalizeKeyword(criteria.Keyword, criteria.FoldKana)),
      sieve_(keyword_, criteria.FoldKana),
      anyYear_(criteria.YearFrom <= ReleaseYear(-std::numeric_limits<double>::infinity())
               && criteria.YearTo >= ReleaseYear(std::numeric_limits<double>::infinity()))
{
}

bool TFilterMatcher::InYears(double releaseDate) const
{
    const int32_t year = ReleaseYear(releaseDate);
    return year >= criteria_.YearFrom && year <= criteria_.YearTo;
}

bool TFilterMatcher::HasKeyword(const TListedSoft &title, bool mayHoldHiragana) const
{
    return TitleHasKeyword(title, mayHoldHiragana)
           || (criteria_.InDescription && DescriptionHasKeyword(title.Description));
}

// The folded title holds every fold but the kana's, which is added here, as
// the title is read: a search tests many titles, on several threads, each
// with room of its own.
bool TFilterMatcher::TitleHasKeyword(const TListedSoft &title, bool mayHoldHiragana) const
{
    // A title of a scan of the records, or one built in memory, has not been
    // folded yet: most lack some spelling of the keyword and need no folding.
    if (title.NormalizedTitle.empty() && !title.Title.empty()) {
        if (!sieve_.MayHold(title.Title))
            return false;
        thread_local std::string folded;
        NormalizeKeywordInto(title.Title, folded, criteria_.FoldKana);
        return ContainsAtCharBoundary(folded, keyword_);
    }
    return FoldedTitleHasKeyword(title.NormalizedTitle, mayHoldHiragana);
}

bool TFilterMatcher::FoldedTitleHasKeyword(std::string_view folded, bool mayHoldHiragana) const
{
    if (!criteria_.FoldKana || !mayHoldHiragana || !MayHoldHiragana(folded))
        return ContainsAtCharBoundary(folded, keyword_);
    return ContainsFoldingKana(folded, keyword_);
}

bool TFilterMatcher::DescriptionHasKeyword(std::string_view description) const
{
    if (description.empty())
        return false;
    thread_local std::string shown;
    thread_local std::string folded;
    ShownDescriptionInto(description, shown);
    NormalizeKeywordInto(shown, folded, criteria_.FoldKana);
    return ContainsAtCharBoundary(folded, keyword_);
}

bool MatchesCriteria(const TFilterRec &criteria, const TListedSoft &title)
{
    return TFilterMatcher(criteria)(title);
}
