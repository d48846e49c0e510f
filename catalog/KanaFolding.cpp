// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "KanaFolding.h"

#include "Cp932.h"

namespace {

// Calls found(place, katakana) for each hiragana character of the text
// (CP932), read character by character, while found answers true; true when
// the text holds one.
template <typename Found>
bool EachHiragana(std::string_view text, const Found &found)
{
    const size_t n = text.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (!IsCp932LeadByte(lead) || i + 1 >= n)
            continue;
        if (const uint16_t katakana = KatakanaOf(lead, static_cast<unsigned char>(text[i + 1]))) {
            any = true;
            if (!found(i, katakana))
                return true;
        }
        ++i;
    }
    return any;
}

}  // namespace

// The quick byte searches first: the listing asks of every title it keeps.
bool HoldsHiragana(std::string_view text)
{
    return MayHoldHiragana(text) && EachHiragana(text, [](size_t, uint16_t) { return false; });
}

// The katakana's lead byte is one too, so the walk goes on as in the text.
void FoldKanaInto(std::string_view text, std::string &folded)
{
    folded.assign(text);
    EachHiragana(folded, [&folded](size_t i, uint16_t katakana) {
        folded[i] = static_cast<char>(katakana >> 8);
        folded[i + 1] = static_cast<char>(katakana & 0xFF);
        return true;
    });
}

namespace {

// Whether the characters from text[at] on, folded one by one, begin with the
// needle; its last byte may be a character's first.
bool MatchesFoldingKanaAt(std::string_view text, size_t at, std::string_view needle)
{
    const size_t n = needle.size();
    const size_t size = text.size();
    size_t i = at;
    size_t k = 0;
    while (k < n) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(lead) && i + 1 < size) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            const uint16_t katakana = KatakanaOf(lead, trail);
            const auto first = static_cast<char>(katakana ? katakana >> 8 : lead);
            const auto second = static_cast<char>(katakana ? katakana & 0xFF : trail);
            if (needle[k] != first || (k + 1 < n && needle[k + 1] != second))
                return false;
            k += 2;
            i += 2;
        } else {
            if (needle[k] != text[i])
                return false;
            ++k;
            ++i;
        }
    }
    return true;
}

// The other byte a text may have where the needle's last byte stands, a
// hiragana's where the needle has the katakana it folds to; 0 for none.
unsigned char HiraganaFormOfLastByte(std::string_view needle)
{
    size_t last = 0;  // where the needle's last character begins
    for (size_t i = 0; i < needle.size(); i += IsCp932LeadByte(needle[i]) ? 2 : 1)
        last = i;
    const auto lead = static_cast<unsigned char>(needle[last]);
    if (last + 1 == needle.size())  // a whole one-byte character, or a katakana's lead alone
        return lead == 0x83 ? 0x82 : 0;
    const auto trail = static_cast<unsigned char>(needle[last + 1]);
    if (lead == 0x83 && trail >= 0x40 && trail <= 0x96 && trail != 0x7F) {
        const unsigned hiragana = 0x9Fu + (trail - 0x40u) - (trail > 0x7F ? 1u : 0u);
        return hiragana <= 0xF1 ? static_cast<unsigned char>(hiragana) : 0;
    }
    if (lead == 0x81 && (trail == 0x52 || trail == 0x53))  // ヽヾ from ゝゞ
        return static_cast<unsigned char>(trail + 2);
    return 0;
}

}  // namespace

// Folding keeps every character's length and its lead byte a lead byte, so
// the text's character boundaries are the folded text's. As in
// ContainsAtCharBoundary, the needle is tried only where the text has its
// last byte, or the byte a hiragana has there, at a character's start.
bool ContainsFoldingKana(std::string_view text, std::string_view needle)
{
    const size_t n = needle.size();
    if (n == 0)
        return true;
    const auto last = static_cast<unsigned char>(needle.back());
    const unsigned char other = HiraganaFormOfLastByte(needle);
    size_t boundary = 0;  // walks the character boundaries
    for (size_t end = n - 1; end < text.size(); ++end) {
        const auto byte = static_cast<unsigned char>(text[end]);
        if (byte != last && (other == 0 || byte != other))
            continue;
        const size_t candidate = end + 1 - n;
        while (boundary < candidate)
            boundary += IsCp932LeadByte(text[boundary]) ? 2 : 1;
        if (boundary == candidate && MatchesFoldingKanaAt(text, candidate, needle))
            return true;
    }
    return false;
}

// Hiragana take three bytes in UTF-8 (E3 81 81 .. E3 82 9E), as do their
// katakana: the text keeps its length and every other byte.
std::string FoldKanaUtf8(std::string_view text)
{
    std::string folded(text);
    for (size_t i = 0; i + 2 < folded.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(folded[i]);
        if (b0 != 0xE3)
            continue;
        const auto b1 = static_cast<unsigned char>(folded[i + 1]);
        const auto b2 = static_cast<unsigned char>(folded[i + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
            continue;
        const char32_t c = 0x3000 | static_cast<char32_t>((b1 & 0x3F) << 6) | (b2 & 0x3F);
        const char32_t k = FoldKanaCodePoint(c);
        if (k != c) {
            folded[i + 1] = static_cast<char>(0x80 | ((k >> 6) & 0x3F));
            folded[i + 2] = static_cast<char>(0x80 | (k & 0x3F));
        }
        i += 2;
    }
    return folded;
}
