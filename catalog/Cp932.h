// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Conversions between the disc's code page 932 and UTF-8 (glibc iconv).

#include <optional>
#include <string>

// True for the first byte of a two-byte character.
constexpr bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsCp932LeadByte(char c)
{
    return IsCp932LeadByte(static_cast<unsigned char>(c));
}

// Never fails: each byte sequence that does not decode becomes U+FFFD.
std::string Cp932ToUtf8(const std::string &bytes);
// Code page 1252 (the serif escape of formatted text); never fails.
std::string Cp1252ToUtf8(const std::string &bytes);
// Empty when some character has no CP932 form (or the input is not UTF-8).
std::optional<std::string> Utf8ToCp932(const std::string &text);
// True when every byte sequence of the text decodes as CP932.
bool IsValidCp932(const std::string &bytes);
