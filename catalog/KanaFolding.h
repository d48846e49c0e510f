// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Hiragana read as katakana, for a search that tells them apart by neither:
// ぁ..ん as ァ..ン and the iteration marks ゝゞ as ヽヾ. In CP932 the
// hiragana are 0x829F..0x82F1 and their katakana 0x8340..0x8393, which skip
// the trail byte 0x7F; ゔゕゖ have no CP932 form (a keyword's are read as
// ヴヵヶ before it becomes CP932, FoldKanaCodePoint).

#include <cstdint>
#include <string>
#include <string_view>

// The katakana code of a two-byte hiragana character, or 0 for any other.
constexpr uint16_t KatakanaOf(unsigned char lead, unsigned char trail)
{
    if (lead == 0x82 && trail >= 0x9F && trail <= 0xF1) {
        const unsigned katakana = 0x40u + (trail - 0x9Fu);
        return static_cast<uint16_t>(0x8300u + katakana + (katakana >= 0x7F ? 1u : 0u));
    }
    if (lead == 0x81 && (trail == 0x54 || trail == 0x55))  // ゝゞ to ヽヾ
        return static_cast<uint16_t>(0x8100u + trail - 2u);
    return 0;
}

// False only when the text (CP932) holds no hiragana: it has no byte 0x82
// and no ゝ or ゞ. Quick (the byte searches of the library), so that a search
// folds only the titles that may need it.
inline bool MayHoldHiragana(std::string_view text)
{
    return text.find('\x82') != std::string_view::npos || text.find("\x81\x54") != std::string_view::npos
           || text.find("\x81\x55") != std::string_view::npos;
}

// True when the text (CP932) holds a hiragana character, read character by
// character as FoldKanaInto reads it: exactly when that changes the text.
bool HoldsHiragana(std::string_view text);

// The text (CP932) with every hiragana character as its katakana, written
// over `folded`, whose room is reused.
void FoldKanaInto(std::string_view text, std::string &folded);

// ContainsAtCharBoundary(text with FoldKanaInto applied, needle), read off
// the text itself, character by character: a search folding kana tests many
// titles.
bool ContainsFoldingKana(std::string_view text, std::string_view needle);

// A Unicode hiragana (U+3041..U+3096, U+309D, U+309E) as its katakana; any
// other code point as it is.
constexpr char32_t FoldKanaCodePoint(char32_t c)
{
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
        return c + 0x60;
    return c;
}

// The UTF-8 text with FoldKanaCodePoint applied to each character.
std::string FoldKanaUtf8(std::string_view text);
