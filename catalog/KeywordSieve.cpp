// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KeywordSieve.h"

#include "Cp932.h"
#include "jstrm.h"

#include <algorithm>
#include <string>

namespace {

// The keyword's characters looked for: a bit of the mask each.
constexpr size_t MostCharacters = 64;

}  // namespace

// Folding reads a text as characters of one or two bytes and folds each
// alone (a half-width kana with the voicing mark after it is one), so a
// folded character at a boundary of the folded text comes from one
// character of the text. Only two-byte characters of the lead bytes 0x81
// and 0x82 (full-width ASCII, hiragana and ゝゞ) fold to another; every
// other two-byte character spells only itself. The spellings are found by
// folding each candidate, so that they follow the folding.
TKeywordSieve::TKeywordSieve(std::string_view foldedKeyword, bool foldKana)
{
    std::vector<std::string_view> characters;
    for (size_t i = 0; i < foldedKeyword.size() && characters.size() < MostCharacters;) {
        const size_t length = IsCp932LeadByte(foldedKeyword[i]) ? 2 : 1;
        // A lead byte at the end can match the start of any character.
        if (i + length > foldedKeyword.size())
            break;
        const std::string_view character = foldedKeyword.substr(i, length);
        if (std::find(characters.begin(), characters.end(), character) == characters.end())
            characters.push_back(character);
        i += length;
    }
    sought_ = characters.size() == MostCharacters ? ~uint64_t{0} : (uint64_t{1} << characters.size()) - 1;

    std::string folded;
    const auto spelling = [&](std::string_view candidate) {
        NormalizeKeywordInto(candidate, folded, foldKana);
        uint64_t spelled = 0;
        for (size_t c = 0; c < characters.size(); ++c)
            if (folded == characters[c])
                spelled |= uint64_t{1} << c;
        if (spelled == 0)
            return;
        const auto first = static_cast<unsigned char>(candidate[0]);
        if (candidate.size() == 1) {
            single_[first] |= spelled;
            return;
        }
        const auto second = static_cast<unsigned char>(candidate[1]);
        pairs_.push_back({first, second, spelled});
        pairsEnd_[second] |= spelled;
    };
    char candidate[2];
    for (unsigned b = 0; b < 256; ++b) {
        candidate[0] = static_cast<char>(b);
        spelling({candidate, 1});
        const bool folds = b == 0x81 || b == 0x82;
        const bool halfWidthKana = b >= 0xA1 && b <= 0xDD;
        for (unsigned t = 0; t < 256 && (folds || halfWidthKana); ++t) {
            if (halfWidthKana && t != 0xDE && t != 0xDF)
                continue;
            candidate[1] = static_cast<char>(t);
            spelling({candidate, 2});
        }
    }
    // Every other character spells itself.
    for (const std::string_view character : characters) {
        const auto lead = static_cast<unsigned char>(character[0]);
        if (character.size() == 2 && lead != 0x81 && lead != 0x82)
            spelling(character);
    }
}

bool TKeywordSieve::MayHold(std::string_view text) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    uint64_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = bytes[i];
        seen |= single_[b];
        if ((pairsEnd_[b] & ~seen) != 0 && i > 0) {
            for (const TPair &pair : pairs_)
                if (pair.Second == b && pair.First == bytes[i - 1])
                    seen |= pair.Characters;
        }
    }
    return seen == sought_;
}
