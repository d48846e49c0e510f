// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Search criteria and the test of one title against them.

#include "SoftUnit.h"

#include <cstdint>
#include <string>

struct TFilterRec {
    std::string Keyword;  // CP932, as typed
    int32_t PlatformFilter = 0;
    int32_t GenreFilter = 0;
    int32_t YearFrom = 0;
    int32_t YearTo = 0;
    int32_t PriceFrom = 0;
    int32_t PriceTo = 0;
    bool VideoOnly = false;
};

// True when the title satisfies every criterion.
bool MatchesCriteria(const TFilterRec &criteria, const TSoft &title);

// The criteria made ready for testing many titles (the keyword is folded
// once); answers exactly as MatchesCriteria. Usable as a TSoftPredicate.
class TFilterMatcher {
public:
    explicit TFilterMatcher(const TFilterRec &criteria);
    bool operator()(const TSoft &title) const;

private:
    TFilterRec criteria_;
    std::string keyword_;  // NormalizeKeyword(criteria_.Keyword)
    bool anyYear_;         // the year bounds hold every release year
};
