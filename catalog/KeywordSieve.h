// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A quick test that a folded keyword cannot occur in a text once the text
// is folded (NormalizeKeyword, jstrm.h): the text holds no spelling of one
// of the keyword's characters. A search of the records tests it on a title
// before it folds the title, which most titles it drops then never need.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class TKeywordSieve {
public:
    // The keyword as NormalizeKeyword(..., foldKana) gives it; the texts
    // tested are folded the same way.
    TKeywordSieve(std::string_view foldedKeyword, bool foldKana);

    // False only when NormalizeKeyword(text, foldKana) cannot hold the
    // keyword at a character boundary (ContainsAtCharBoundary).
    bool MayHold(std::string_view text) const;

private:
    // A spelling of two bytes and the keyword's characters it folds to.
    struct TPair {
        unsigned char First;
        unsigned char Second;
        uint64_t Characters;
    };

    uint64_t sought_ = 0;                   // a bit for each character looked for
    std::array<uint64_t, 256> single_{};    // the characters a byte spells alone
    std::array<uint64_t, 256> pairsEnd_{};  // those of the pairs that end in a byte
    std::vector<TPair> pairs_;
};
