// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormattedTextLayout.h"

namespace {

// Turns the digits of an \x escape into the byte the walk inserts, and runs the header's walk for
// a sink known only by its base class. One character that is no digit of the base voids the whole
// code.
std::optional<int> DigitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

// Three decimal digits, or "$" and two hexadecimal digits.
std::optional<unsigned char> FormattedTextInsertedByte(std::string_view code)
{
    // The code must not be empty here; the walk passes exactly three bytes.
    const bool hexadecimal = code.front() == '$';
    const int base = hexadecimal ? 16 : 10;
    int value = 0;
    for (char c : code.substr(hexadecimal ? 1 : 0)) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
    }
    // "300" wraps to 44, while "$8A" is 8 * 16 + 10 = 138.
    return static_cast<unsigned char>(value % 256);
}

int LayoutFormattedText(TFormattedTextSink &sink, std::string_view text, int left, int top, bool draw)
{
    return LayoutFormattedTextWith(sink, text, left, top, draw);
}
