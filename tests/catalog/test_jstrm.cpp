// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/jstrm.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TFoldCase {
    std::string input;  // UTF-8, converted to CP932
    // Also UTF-8, converted by ExpectFolds like the input.
    std::string expected;
};

// Taking the array by reference lets N be deduced, so a table can grow without a count to keep in
// step.
template <size_t N>
void ExpectFolds(const TFoldCase (&cases)[N])
{
    for (const TFoldCase &c : cases)
        EXPECT_EQ(NormalizeKeyword(Sjis(c.input)), Sjis(c.expected)) << c.input;
}

TEST(NormalizeKeyword, FoldsWidthsAndCase)
{
    // A sound mark joins the half-width kana before it where a combined character exists, as ｶﾞ
    // gives ガ, and is dropped where none does, as ｱﾞ gives ア. With no such kana before it the mark
    // stays, as in aﾞ. Hiragana and kanji pass through unchanged.
    const TFoldCase cases[] = {
        {"ﾃﾆｽ", "テニス"},
        {"ｶﾞｲﾄﾞ", "ガイド"},
        {"ﾊﾟｽﾞﾙ", "パズル"},
        {"ｱﾞ", "ア"},
        {"ｱﾟ", "ア"},
        {"ﾝﾟﾝﾞ", "ンン"},
        {"ｳﾞ", "ヴ"},
        {"abc", "ABC"},
        {"ABC", "ABC"},
        {"ａｂｃ", "ABC"},
        {"ＡＢＣ", "ABC"},
        {"１２３", "123"},
        {"＜＞", "<>"},
        {"（ＡＢＣ）", "(ABC)"},
        {"ﾞ", "ﾞ"},
        {"aﾞ", "Aﾞ"},
        {"ﾟﾟ", "ﾟﾟ"},
        {"テニス", "テニス"},
        {"てにす", "てにす"},
        {"冒険", "冒険"},
        {"、。・゛゜＿＼〔〕「」", "、。・゛゜＿＼〔〕「」"},
        {"", ""},
        {"a1-z", "A1-Z"},
    };
    ExpectFolds(cases);
}

TEST(NormalizeKeyword, EveryTwoByteFold)
{
    // Several characters may fold to one, as ‘, ’ and ′ all give an apostrophe, so the folding
    // cannot be undone.
    const std::pair<const char *, const char *> folds[] = {
        {"　", " "},
        {"，", ","},
        {"．", "."},
        {"：", ":"},
        {"；", ";"},
        {"？", "?"},
        {"！", "!"},
        {"＾", "^"},
        {"／", "/"},
        {"～", "~"},
        {"｜", "|"},
        {"‘", "'"},
        {"’", "'"},
        {"“", "\""},
        {"”", "\""},
        {"（", "("},
        {"）", ")"},
        {"［", "["},
        {"］", "]"},
        {"｛", "{"},
        {"｝", "}"},
        {"＋", "+"},
        {"－", "-"},
        {"＝", "="},
        {"＜", "<"},
        {"＞", ">"},
        {"′", "'"},
        {"″", "\""},
        {"＄", "$"},
        {"％", "%"},
        {"＃", "#"},
        {"＆", "&"},
        {"＊", "*"},
        {"＠", "@"},
        {"〓", "="},
        {"０１２３４５６７８９", "0123456789"},
        {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    // The expected side is compared unconverted, because these ASCII characters are the same bytes
    // in CP932.
    for (const auto &[fullWidth, ascii] : folds)
        EXPECT_EQ(NormalizeKeyword(Sjis(fullWidth)), ascii) << fullWidth;
    // ￥ is CP932 0x818F and folds to the byte 0x5C.
    EXPECT_EQ(NormalizeKeyword("\x81\x8f"), "\\");
}

TEST(NormalizeKeyword, EveryHalfWidthKana)
{
    // The rows take the kana bare, with ﾞ, with ﾟ, and then with marks they cannot take. ｶ accepts
    // ﾞ but not ﾟ, so ｶﾟ gives plain カ.
    const TFoldCase cases[] = {
        {"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ",
         "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
         "ラリルレロワン"},
        {"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ", "ヴガギグゲゴザジズゼゾダヂヅデドバビブベボ"},
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
        {"ｱﾞｲﾞﾅﾞﾏﾞﾔﾞﾗﾞﾜﾞｦﾞｰﾞ｡ﾞ", "アイナマヤラワヲー。"},
        {"ｶﾟｳﾟﾀﾟﾝﾟ", "カウタン"},
    };
    ExpectFolds(cases);
}

TEST(NormalizeKeyword, NeverReadsPastTheEnd)
{
    // The literal after \x81 is split because a following a would be read as another hex digit.
    // That a stays lower case, being the second byte of a character. The NUL case passes its
    // length, or the string would end before it.
    const std::pair<std::string, std::string> cases[] = {
        {"\x82", "\x82"},  // a lead byte cut off
        {"ab\x83", "AB\x83"},
        {"\xb6", "\x83\x4a"},  // ｶ as the last byte
        {"\xa0\xfd\xfe\xff", "\xa0\xfd\xfe\xff"},
        {"\x81"
         "a",
         "\x81"
         "a"},  // a lead byte takes any next byte as its second
        {std::string("\x82\0", 2), std::string("\x82\0", 2)},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(NormalizeKeyword(input), expected);
}

TEST(NormalizeKeyword, TwiceIsOnce)
{
    // The fixed seed gives the same byte strings on each run, so a failure can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        // Lengths of 0 to 24 bytes include the empty string, and arbitrary bytes bring cut-off
        // lead bytes and stray sound marks.
        std::string bytes(std::uniform_int_distribution<size_t>(0, 24)(random), '\0');
        for (char &b : bytes)
            b = static_cast<char>(random());
        // Text already folded must survive another folding unchanged, or a stored folded title
        // could differ from a keyword folded again.
        const std::string once = NormalizeKeyword(bytes);
        EXPECT_EQ(NormalizeKeyword(once), once);
    }
}

TEST(ContainsAtCharBoundary, OnlyWholeCharactersMatch)
{
    // テ is 83 65 and ニ is 83 6A, so 65 83 occurs in the bytes but starts inside a character. The
    // second bytes of ア and イ are 41 and 43, the codes of A and C, which a plain byte search would
    // wrongly find. An empty needle is found in any haystack, even an empty one.
    const struct {
        std::string haystack, needle;
        bool found;
    } cases[] = {
        {Sjis("テニス"), Sjis("ニス"), true},
        {Sjis("テニス"), "\x65\x83", false},  // second byte of テ, first of ニ
        {Sjis("ア") + "A", "A", true},        // 0x41 as a second byte, then alone
        {Sjis("アイ"), "A", false},
        {Sjis("アイ"), "C", false},
        {"", "A", false},
        {"", "", true},
        {"ABC", "", true},
        {"ABC", "ABCD", false},
        {"XABC", "ABC", true},
        {"\x81", "\x81", true},  // a cut-off lead byte at the end
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContainsAtCharBoundary(c.haystack, c.needle), c.found) << c.haystack << " / " << c.needle;
}

}  // namespace
