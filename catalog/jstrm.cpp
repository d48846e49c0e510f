// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "jstrm.h"

#include "Cp932.h"
#include "KanaFolding.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr unsigned char VoicedMark = 0xDE;
constexpr unsigned char SemiVoicedMark = 0xDF;
constexpr unsigned char FirstKana = 0xA1;
constexpr unsigned char LastKana = 0xDD;

// Full-width form of each half-width katakana 0xA1..0xDD.
constexpr std::array<uint16_t, LastKana - FirstKana + 1> PlainKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342,  // ｡｢｣､･ｦｧｨ
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B,  // ｩｪｫｬｭｮｯｰ
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,  // ｱｲｳｴｵｶｷｸ
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E,  // ｹｺｻｼｽｾｿﾀ
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393,                          // ﾙﾚﾛﾜﾝ
};

constexpr unsigned char KanaU = 0xB3;     // ｳ
constexpr uint16_t FullWidthVu = 0x8394;  // ヴ
constexpr unsigned char KanaKa = 0xB6;    // ｶ
constexpr unsigned char KanaTo = 0xC4;    // ﾄ
constexpr unsigned char KanaHa = 0xCA;    // ﾊ
constexpr unsigned char KanaHo = 0xCE;    // ﾎ

// In the full-width table the voiced form of カ..ト and ハ..ホ directly
// follows the plain form, and the semi-voiced form of ハ..ホ follows that.
uint16_t VoicedKana(unsigned char b)
{
    uint16_t plain = PlainKana[b - FirstKana];
    if (b == KanaU)
        return FullWidthVu;
    if ((b >= KanaKa && b <= KanaTo) || (b >= KanaHa && b <= KanaHo))
        return plain + 1;
    return plain;
}

uint16_t SemiVoicedKana(unsigned char b)
{
    uint16_t plain = PlainKana[b - FirstKana];
    if (b >= KanaHa && b <= KanaHo)
        return plain + 2;
    return plain;
}

// ASCII form of the full-width symbols with lead byte 0x81, by trail byte.
constexpr std::array<char, 256> SymbolFolds = [] {
    std::array<char, 256> folds{};
    const std::pair<unsigned char, char> pairs[] = {
        {0x40, ' '}, {0x43, ','}, {0x44, '.'},  {0x46, ':'},  {0x47, ';'},  {0x48, '?'}, {0x49, '!'}, {0x4F, '^'},
        {0x5E, '/'}, {0x60, '~'}, {0x62, '|'},  {0x65, '\''}, {0x66, '\''}, {0x67, '"'}, {0x68, '"'}, {0x69, '('},
        {0x6A, ')'}, {0x6D, '['}, {0x6E, ']'},  {0x6F, '{'},  {0x70, '}'},  {0x7B, '+'}, {0x7C, '-'}, {0x81, '='},
        {0x83, '<'}, {0x84, '>'}, {0x8C, '\''}, {0x8D, '"'},  {0x8F, '\\'}, {0x90, '$'}, {0x93, '%'}, {0x94, '#'},
        {0x95, '&'}, {0x96, '*'}, {0x97, '@'},  {0xAC, '='},
    };
    for (auto [trail, ascii] : pairs)
        folds[trail] = ascii;
    return folds;
}();

// The ASCII byte a two-byte character folds to, or 0 when it is kept.
char FoldTwoByte(unsigned char lead, unsigned char trail)
{
    if (lead == 0x81)
        return SymbolFolds[trail];
    if (lead == 0x82) {
        if ((trail >= 0x4F && trail <= 0x58) || (trail >= 0x60 && trail <= 0x79))
            return static_cast<char>(trail - 0x1F);  // ０..９, Ａ..Ｚ
        if (trail >= 0x81 && trail <= 0x9A)
            return static_cast<char>(trail - 0x40);  // ａ..ｚ to A..Z
    }
    return 0;
}

// Writes the two bytes of a code and returns the position after them.
char *PutCode(char *out, uint16_t code)
{
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return out + 2;
}

}  // namespace

std::string NormalizeKeyword(const std::string &text, bool foldKana)
{
    std::string folded;
    NormalizeKeywordInto(text, folded, foldKana);
    return folded;
}

// Written through a pointer into room for the longest result (every byte a
// half-width kana that becomes two): a title is folded at every load. A
// half-width kana becomes katakana, which the kana folding keeps.
void NormalizeKeywordInto(std::string_view text, std::string &folded, bool foldKana)
{
    folded.resize(text.size() * 2);
    char *out = folded.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (IsCp932LeadByte(b) && i + 1 < n) {
            const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
            if (char ascii = FoldTwoByte(b, trail)) {
                *out++ = ascii;
            } else if (const uint16_t katakana = foldKana ? KatakanaOf(b, trail) : 0) {
                out = PutCode(out, katakana);
            } else {
                *out++ = static_cast<char>(b);
                *out++ = static_cast<char>(trail);
            }
            i += 2;
        } else if (b >= FirstKana && b <= LastKana) {
            const unsigned char next = i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (next == VoicedMark) {
                out = PutCode(out, VoicedKana(b));
                i += 2;
            } else if (next == SemiVoicedMark) {
                out = PutCode(out, SemiVoicedKana(b));
                i += 2;
            } else {
                out = PutCode(out, PlainKana[b - FirstKana]);
                i += 1;
            }
        } else if (b >= 'a' && b <= 'z') {
            *out++ = static_cast<char>(b - ('a' - 'A'));
            i += 1;
        } else {
            *out++ = static_cast<char>(b);
            i += 1;
        }
    }
    folded.resize(static_cast<size_t>(out - folded.data()));
}

// Candidates are found by the needle's last byte: the first is often a lead
// byte that most characters of a title share (every katakana's), the last
// mostly occurs in no title at all.
bool ContainsAtCharBoundary(std::string_view text, std::string_view needle)
{
    const size_t n = needle.size();
    if (n == 0)
        return true;
    size_t boundary = 0;  // walks the character boundaries
    for (size_t last = text.find(needle.back(), n - 1); last != std::string_view::npos;
         last = text.find(needle.back(), last + 1)) {
        const size_t candidate = last + 1 - n;
        if (text.compare(candidate, n, needle) != 0)
            continue;
        while (boundary < candidate)
            boundary += IsCp932LeadByte(text[boundary]) ? 2 : 1;
        if (boundary == candidate)
            return true;
    }
    return false;
}
