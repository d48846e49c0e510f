// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/DescriptionText.h"
#include "catalog/KanaFolding.h"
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

namespace {

TEST(NormalizeKeyword, FoldsHiraganaToKatakanaOnlyWhenAsked)
{
    const struct {
        const char *input;
        const char *folded;  // with the kana folded
    } cases[] = {
        {"てにす", "テニス"},     {"ぁあぃ", "ァアィ"}, {"みむめ", "ミムメ"},  // both sides of the trail byte 0x7F
        {"ゐゑをん", "ヰヱヲン"}, {"ゝゞ", "ヽヾ"},     {"ﾃﾆｽ", "テニス"},
        {"ｶﾞがガ", "ガガガ"},     {"ａーｚ", "AーZ"},   {"漢字ヴヵヶ", "漢字ヴヵヶ"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NormalizeKeyword(Sjis(c.input), true), Sjis(c.folded)) << c.input;
        EXPECT_EQ(NormalizeKeyword(Sjis(c.input)), NormalizeKeyword(Sjis(c.input), false)) << c.input;
        std::string titleSide;
        FoldKanaInto(NormalizeKeyword(Sjis(c.input)), titleSide);
        EXPECT_EQ(titleSide, Sjis(c.folded)) << c.input;
    }
    EXPECT_EQ(NormalizeKeyword(Sjis("てにす")), Sjis("てにす"));
}

// HoldsHiragana answers whether FoldKanaInto changes the text, reading it
// character by character as that does: a hiragana's bytes as the trail and
// lead of other characters, or a lead byte cut short, are none.
TEST(HoldsHiragana, IsTrueExactlyWhenFoldingTheKanaChangesTheText)
{
    const std::string texts[] = {
        Sjis("テニス"), Sjis("てにす"), Sjis("漢字の"), Sjis("ゝ"), Sjis("ヽヾ"), Sjis("ABC"), "",
        "\x88\x82\xA0",  // 哀 then a byte: 0x82 as a trail byte, 0xA0 alone
        "\x82",          // a lead byte at the end
        "\x81\x82\x9F",  // 0x82 0x9F (ぁ) read as the trail of 0x81 0x82, then 0x9F
    };
    for (const std::string &text : texts) {
        std::string folded;
        FoldKanaInto(text, folded);
        EXPECT_EQ(HoldsHiragana(text), folded != text) << text;
    }
    EXPECT_TRUE(HoldsHiragana(Sjis("漢字の")));
    EXPECT_FALSE(HoldsHiragana("\x81\x82\x9F"));
}

// ContainsFoldingKana answers as folding the text first does, over random
// texts of hiragana, katakana, the iteration marks, kanji whose trail byte
// is a hiragana's lead, single bytes and a lead byte cut short, and needles
// cut from their folded forms anywhere (a lead byte at a needle's end too).
TEST(ContainsFoldingKana, AnswersAsFoldingTheTextFirst)
{
    const std::string pieces[] = {Sjis("て"), Sjis("テ"), Sjis("ゝ"), Sjis("ヽ"), Sjis("ん"), Sjis("ン"),
                                  "\x88\x82", "\x82",     "A",        "\xB1",     "\x81\x54"};
    std::mt19937 random(4242);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (unsigned n = random() % 8; n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        std::string folded;
        FoldKanaInto(text, folded);
        const size_t from = folded.empty() ? 0 : random() % folded.size();
        std::string needle = folded.substr(from, 1 + random() % 5);
        if (random() % 4 == 0 && !needle.empty())
            needle.back() = pieces[random() % std::size(pieces)][0];
        ASSERT_EQ(ContainsFoldingKana(text, needle), ContainsAtCharBoundary(folded, needle))
            << testing::PrintToString(text) << " / " << testing::PrintToString(needle);
    }
    EXPECT_TRUE(ContainsFoldingKana(Sjis("スーパーてにす"), Sjis("テニス")));
    EXPECT_FALSE(ContainsFoldingKana("\x88\x82\xC4", Sjis("て")));  // 0x82 0xC4 across two characters
}

TEST(FoldKanaUtf8, ReadsEveryHiraganaAsItsKatakana)
{
    EXPECT_EQ(FoldKanaUtf8("ぁゔゕゖゝゞ abc 漢"), "ァヴヵヶヽヾ abc 漢");
    EXPECT_EQ(FoldKanaUtf8("\xE3\x81"), "\xE3\x81");  // cut short: left as it is
}

TEST(ShownDescription, LeavesTheFormattingCodesOut)
{
    const struct {
        std::string description;  // UTF-8, converted to CP932
        std::string shown;
    } cases[] = {
        {"一行目\r二行目", "一行目\n二行目"},
        {"\r\r先頭\r\r\r後\r", "先頭\n後"},
        {"て\\iに\\nす", "てにす"},
        {"\\\\ \\x065B", "\\ AB"},
        {"\\x$41B", "AB"},
        {"\\x0", ""},
        {"あ\r\n\tい", "あ\nい"},
        {"末尾\\", "末尾"},
    };
    for (const auto &c : cases) {
        std::string shown;
        ShownDescriptionInto(Sjis(c.description), shown);
        EXPECT_EQ(shown, Sjis(c.shown)) << c.description;
    }
    // The serif face's bytes are CP1252: its é (and a CP932 lead byte) no
    // CP932 keyword finds.
    std::string shown;
    ShownDescriptionInto("\\aA\xE9\x82\xA0\\n" + Sjis("い"), shown);
    EXPECT_EQ(shown, "A\x7F\x7F\x7F" + Sjis("い"));
    EXPECT_EQ(ShownDescriptionUtf8("\\aA\xE9\\n" + Sjis("い\rろ")), "Aéい\nろ");
}

}  // namespace
