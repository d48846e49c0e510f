// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "catalog/Cp932.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions between code page 932, Windows-1252 and UTF-8 against literal bytes.
// Decoding carries on past bytes it cannot map and puts U+FFFD in their place, whereas encoding
// and the validity check refuse the text as a whole.
const std::string Replacement = "\xEF\xBF\xBD";

TEST(Cp932ToUtf8, DecodesTheDiscText)
{
    const std::pair<std::string, std::string> cases[] = {
        {"ABC 123", "ABC 123"},
        {"\x83\x65\x83\x6a\x83\x58", "テニス"},
        {"\xc3\xc6\xbd", "ﾃﾆｽ"},
        {"\x96\x60\x8c\xaf", "冒険"},
        {"\x81\x60", "～"},  // the code page's own mapping
        {"\\", "\\"},
        {"", ""},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Cp932ToUtf8(bytes), text) << text;
}

TEST(Cp932ToUtf8, UndecodableBytesBecomeReplacementCharacters)
{
    // After the lead byte 85, the trail byte 40 is also ASCII "@" and is kept, while 9F is
    // swallowed with its lead. These literals are split before "A" because the hex escape would
    // otherwise take it as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"A\x80Z", "A" + Replacement + "Z"},
        {"\xa0", Replacement},
        {"\xfd\xfe\xff", Replacement + Replacement + Replacement},
        {"AB\x83", "AB" + Replacement},  // cut off
        {"\x85\x40"
         "A",
         Replacement + "@A"},  // an ASCII byte survives
        {"\x85\x9f"
         "A",
         Replacement + "A"},  // one code, one replacement
        {"\x83\x65\x80\x83\x6a", "テ" + Replacement + "ニ"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Cp932ToUtf8(bytes), text);
}

TEST(Cp1252ToUtf8, DecodesAndReplaces)
{
    EXPECT_EQ(Cp1252ToUtf8("Caf\xe9 \x80"), "Café €");
    // 81 has no character in Windows-1252, unlike 80, the euro sign.
    EXPECT_EQ(Cp1252ToUtf8("a\x81z"), "a" + Replacement + "z");
}

TEST(Utf8ToCp932, EncodesOrRefuses)
{
    EXPECT_EQ(Utf8ToCp932("テニス abc"), std::optional<std::string>("\x83\x65\x83\x6a\x83\x58 abc"));
    // Empty text encodes to an empty string, which differs from the nullopt of a refusal.
    EXPECT_EQ(Utf8ToCp932(""), std::optional<std::string>(""));
    EXPECT_EQ(Utf8ToCp932("😀"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932("a\xff"), std::nullopt);     // not UTF-8
    EXPECT_EQ(Utf8ToCp932("\xe3\x83"), std::nullopt);  // cut off
}

TEST(IsValidCp932, WholeTextMustDecode)
{
    EXPECT_TRUE(IsValidCp932("\x83\x65\x83\x6a ABC"));
    EXPECT_TRUE(IsValidCp932(""));
    EXPECT_FALSE(IsValidCp932("ABC\x80"));
    EXPECT_FALSE(IsValidCp932("ABC\x83"));
}

}  // namespace
