// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, Cp932BytesBecomeUnicode)
{
    const std::pair<std::string, QString> cases[] = {
        {"Sorvanto", QStringLiteral("Sorvanto")},
        {"\x91\xe5\x95\x53\x89\xc8", QStringLiteral("大百科")},
        {"\x81\x60", QStringLiteral("～")},        // CP932's wave dash is the fullwidth tilde
        {"C:\\DATA", QStringLiteral("C:\\DATA")},  // 0x5C stays a backslash
        {"\xb1\xb2", QStringLiteral("ｱｲ")},        // half-width katakana
        {"", QString()},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(Cp932ToQString(bytes), text) << bytes;
}

TEST(TextCodec, UndecodableBytesBecomeReplacementCharacters)
{
    // A lead byte cut off at the end, and a byte that begins nothing.
    EXPECT_EQ(Cp932ToQString("A\x81"), QStringLiteral("A\uFFFD"));
    EXPECT_EQ(Cp932ToQString("\xff"
                             "B"),
              QStringLiteral("\uFFFDB"));
}

TEST(TextCodec, Cp1252ForTheSerifEscape)
{
    EXPECT_EQ(Cp1252ToQString("caf\xe9 \x80"), QStringLiteral("café €"));
}

TEST(TextCodec, BackToCp932WhenEveryCharacterHasAForm)
{
    EXPECT_EQ(QStringToCp932(QStringLiteral("大百科")), std::string("\x91\xe5\x95\x53\x89\xc8"));
    EXPECT_EQ(QStringToCp932(QStringLiteral("€")), std::nullopt);
}

}  // namespace
