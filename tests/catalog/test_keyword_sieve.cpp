// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/Cp932.h"
#include "catalog/FilterRec.h"
#include "catalog/KanaFolding.h"
#include "catalog/KeywordSieve.h"
#include "catalog/Tables.h"
#include "catalog/jstrm.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Every text folding reads as one character: a byte alone, a lead byte and
// any trail byte, a half-width kana and a voicing mark.
std::vector<std::string> EveryCharacter()
{
    std::vector<std::string> characters;
    for (unsigned b = 0; b < 256; ++b) {
        characters.emplace_back(1, static_cast<char>(b));
        for (unsigned t = 0; t < 256; ++t) {
            const bool pair =
                IsCp932LeadByte(static_cast<unsigned char>(b)) || (b >= 0xA1 && b <= 0xDD && (t == 0xDE || t == 0xDF));
            if (pair)
                characters.push_back({static_cast<char>(b), static_cast<char>(t)});
        }
    }
    return characters;
}

// The slow reference: the whole text folded and searched.
bool Holds(const std::string &text, const std::string &keyword, bool foldKana)
{
    return ContainsAtCharBoundary(NormalizeKeyword(text, foldKana), NormalizeKeyword(keyword, foldKana));
}

// A folded character spelled only by itself is tested in a sample: the
// sieve takes each of those alike.
TEST(KeywordSieve, EverySpellingOfEveryFoldedCharacterPasses)
{
    const std::vector<std::string> characters = EveryCharacter();
    for (const bool foldKana : {false, true}) {
        std::map<std::string, std::vector<std::string>> spellings;  // by the folded character
        for (const std::string &character : characters)
            spellings[NormalizeKeyword(character, foldKana)].push_back(character);
        size_t itself = 0;
        for (const auto &[folded, spelled] : spellings) {
            if (spelled == std::vector<std::string>{folded} && ++itself % 97 != 0)
                continue;
            const TKeywordSieve sieve(folded, foldKana);
            for (const std::string &spelling : spelled)
                ASSERT_TRUE(sieve.MayHold(spelling))
                    << foldKana << " " << Cp932ToUtf8(folded) << " " << Cp932ToUtf8(spelling);
        }
    }
}

// Folding a title with the kana at once gives what folding it and then
// its kana gives, which is how a loaded catalog's titles are searched.
TEST(KeywordSieve, KanaFoldedAtOnceAsAfterTheFold)
{
    std::string kana;
    for (const std::string &character : EveryCharacter()) {
        FoldKanaInto(NormalizeKeyword(character), kana);
        ASSERT_EQ(NormalizeKeyword(character, true), kana) << Cp932ToUtf8(character);
    }
}

struct TSieveCase {
    const char *keyword;  // UTF-8
    const char *text;
    bool foldKana;
    bool mayHold;
};

TEST(KeywordSieve, PassesTheSpellingsAndDropsTextsWithoutOne)
{
    const TSieveCase cases[] = {
        {"テニス", "スーパーテニス", false, true},
        {"テニス", "ｽｰﾊﾟｰﾃﾆｽ", false, true},
        {"テニス", "ﾃﾆス", false, true},
        {"テニス", "スーパー", false, false},
        {"テニス", "テニ", false, false},
        {"テニス", "てにす", false, false},
        {"テニス", "てにす", true, true},
        {"テニス", "ﾃﾆｽﾟ", false, true},
        {"ガイド", "ｶﾞｲﾄﾞ", false, true},
        {"ガイド", "カイト", false, false},
        {"ABC", "abc", false, true},
        {"abc", "ＡＢＣ", false, true},
        {"abc", "ａｂｃ", false, true},
        {"ABC", "ab", false, false},
        {"ヽ", "ゝ", true, true},
        {"ヽ", "ゝ", false, false},
        {"(1)", "（１）", false, true},
        {"野球", "野球", false, true},
        {"野球", "野", false, false},
        {"", "", false, true},
        {"", "野球", false, true},
        {"テニス", "", false, false},
    };
    for (const TSieveCase &c : cases) {
        const std::string keyword = NormalizeKeyword(Sjis(c.keyword), c.foldKana);
        EXPECT_EQ(TKeywordSieve(keyword, c.foldKana).MayHold(Sjis(c.text)), c.mayHold) << c.keyword << " " << c.text;
        if (Holds(Sjis(c.text), Sjis(c.keyword), c.foldKana)) {
            EXPECT_TRUE(c.mayHold) << c.keyword << " " << c.text;
        }
    }
}

// A keyword that ends in a lead byte, or of more characters than the sieve
// tells apart, is still never dropped where it occurs.
TEST(KeywordSieve, OddKeywordsPass)
{
    const std::string endsInLead = Sjis("テニ") + "\x83";
    EXPECT_TRUE(TKeywordSieve(endsInLead, false).MayHold(Sjis("テニス")));
    std::string many;
    for (unsigned b = 0x40; b < 0x7F; ++b)
        many += {'\x88', static_cast<char>(b)};  // 63 kanji
    many += Sjis("ABC");
    EXPECT_TRUE(TKeywordSieve(many, false).MayHold(many));
    EXPECT_FALSE(TKeywordSieve(many, false).MayHold(many.substr(2)));
}

// Random texts of the bytes folding turns, against the slow reference: the
// sieve never drops a text that holds the keyword, and the search of an
// unfolded title answers as that of the title folded at a load.
TEST(KeywordSieve, RandomTextsAgainstTheWholeFold)
{
    const std::vector<std::string> pieces = {
        "a",        "A",        "x",        "X",        "e",        "1",        " ",        "\x82\x60",
        "\x82\x81", "\x82\x97", "\x81\x40", "\x81\x54", "\x83\x65", "\x83\x6A", "\x83\x58", "\x82\xC4",
        "\x82\xC9", "\x82\xB7", "\xC3",     "\xC6",     "\xBD",     "\xB3",     "\xDE",     "\xDF",
        "\x83",     "\x82",     "\x58",     "\x65",     "\x8B\x85", "\xE9\x80", "\x81",     "\xA1",
    };
    const char *const keywords[] = {"テニス", "ﾃﾞ", "ス", "ズ",   "A",   "ax", "ＡＸ",
                                    "て",     "ゝ", "ヴ", "野球", "X1 ", "ｽ"};
    struct TSought {
        const char *Keyword;
        bool FoldKana;
        TKeywordSieve Sieve;
        TFilterMatcher Matches;
    };
    std::vector<TSought> sought;
    for (const char *keyword : keywords) {
        for (const bool foldKana : {false, true}) {
            TFilterRec criteria;
            criteria.Keyword = Sjis(keyword);
            criteria.FoldKana = foldKana;
            criteria.YearFrom = YearLowerBounds(0);
            criteria.YearTo = YearUpperBounds(0);
            criteria.PriceFrom = PriceLowerBounds(0);
            criteria.PriceTo = PriceUpperBounds(0);
            sought.push_back({keyword, foldKana, TKeywordSieve(NormalizeKeyword(criteria.Keyword, foldKana), foldKana),
                              TFilterMatcher(criteria)});
        }
    }
    std::mt19937 random(30);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 6000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        const std::string normalized = NormalizeKeyword(text);
        TListedSoft scanned;
        scanned.Title = text;
        scanned.Price = 0;
        TListedSoft loaded = scanned;
        loaded.NormalizedTitle = normalized;
        for (const TSought &s : sought) {
            const bool holds = Holds(text, Sjis(s.Keyword), s.FoldKana);
            if (holds) {
                ASSERT_TRUE(s.Sieve.MayHold(text)) << s.Keyword << " " << Cp932ToUtf8(text);
            }
            ASSERT_EQ(s.Matches(scanned), holds) << s.Keyword << " " << Cp932ToUtf8(text);
            ASSERT_EQ(s.Matches(loaded), holds) << s.Keyword << " " << Cp932ToUtf8(text);
        }
    }
}

}  // namespace
