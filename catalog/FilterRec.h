// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Search criteria and the test of one title against them.

#include "KeywordSieve.h"
#include "SoftUnit.h"

#include <cstdint>
#include <string>
#include <string_view>

struct TFilterRec {
    std::string Keyword;  // CP932, as typed
    int32_t PlatformFilter = 0;
    int32_t GenreFilter = 0;
    int32_t YearFrom = 0;
    int32_t YearTo = 0;
    int32_t PriceFrom = 0;
    int32_t PriceTo = 0;
    bool VideoOnly = false;
    // Hiragana and katakana compare equal (catalog/KanaFolding.h).
    bool FoldKana = false;
    // The keyword may also occur in the description as the detail sheet
    // shows it (catalog/DescriptionText.h). Only a title from a scan of the
    // records carries its description (TListedSoft::Description); a search
    // of the kept catalog looks for it in the records (DescriptionSearch.h).
    bool InDescription = false;
};

// True when the title satisfies every criterion.
bool MatchesCriteria(const TFilterRec &criteria, const TListedSoft &title);

// The criteria made ready for testing many titles (the keyword is folded
// once); answers exactly as MatchesCriteria. Usable as a TSoftPredicate.
class TFilterMatcher {
public:
    explicit TFilterMatcher(const TFilterRec &criteria);
    bool operator()(const TListedSoft &title) const
    {
        return MatchesNumbers(title, title.HasCM || title.HasDemo || title.HasGraph)
               && (!SeeksKeyword() || HasKeyword(title));
    }

    // The criteria but the keyword, on a title's numbers, members of those
    // names (of a TListedSoft, or of a row of the catalog a list's filter
    // tests before it builds the title), and whether the title names a
    // movie or a picture. Inline: a search tests every title.
    template <typename TNumbers>
    bool MatchesNumbers(const TNumbers &title, bool hasMedia) const;
    bool SeeksKeyword() const { return !keyword_.empty(); }
    // The keyword criterion, while SeeksKeyword: in the title, and where
    // the criteria ask, in the description the title carries. A caller that
    // knows the folded title holds no hiragana says so (mayHoldHiragana
    // false): a search folding kana then does not fold it.
    bool HasKeyword(const TListedSoft &title, bool mayHoldHiragana = true) const;
    // The keyword in the title alone, and in a description alone (the
    // record's bytes).
    bool TitleHasKeyword(const TListedSoft &title, bool mayHoldHiragana = true) const;
    // The same for a title read from a catalog, by its folded title alone.
    bool FoldedTitleHasKeyword(std::string_view folded, bool mayHoldHiragana = true) const;
    bool DescriptionHasKeyword(std::string_view description) const;
    const TFilterRec &Criteria() const { return criteria_; }

private:
    bool InYears(double releaseDate) const;

    TFilterRec criteria_;
    std::string keyword_;  // NormalizeKeyword(criteria_.Keyword, criteria_.FoldKana)
    TKeywordSieve sieve_;  // of keyword_, for the titles not folded yet
    bool anyYear_;         // the year bounds hold every release year
};

// The cheap tests come first; the result is the same in any order.
template <typename TNumbers>
bool TFilterMatcher::MatchesNumbers(const TNumbers &title, bool hasMedia) const
{
    if (criteria_.GenreFilter >= 1 && title.Genre != criteria_.GenreFilter)
        return false;
    if (criteria_.PlatformFilter >= 1 && title.Platform != criteria_.PlatformFilter)
        return false;
    if (title.Price < criteria_.PriceFrom || title.Price > criteria_.PriceTo)
        return false;
    if (criteria_.VideoOnly && !hasMedia)
        return false;
    return anyYear_ || InYears(title.ReleaseDate);
}
