// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormattedTextLayout.h"

#include "Cp932.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Walks a CP932 text byte by byte and hands it to a sink as tokens of one or two bytes, for
// measuring alone or for drawing too. Run gathers bytes in token_, and a token left non-empty at
// the end of a pass makes the next byte its second half. Escape changes the sink's font or the
// pairing of lead bytes, or leaves a token behind, and Output measures the token and moves the
// pen. Since widths come from the sink's current font, font changes must reach it in text order,
// even when nothing is drawn.
constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char FirstPrintable = 32;
constexpr unsigned char EscapeByte = 0x5C;
constexpr size_t InsertedCodeLength = 3;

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

// The byte an \x escape inserts: three decimal digits, or "$" and two
// hexadecimal digits; nothing for anything else.
std::optional<unsigned char> InsertedByte(std::string_view code)
{
    // The code must not be empty, as front() has no check; InsertCode passes exactly three bytes.
    const bool hexadecimal = code.front() == '$';
    const int base = hexadecimal ? 16 : 10;
    int value = 0;
    for (char c : code.substr(hexadecimal ? 1 : 0)) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
    }
    // Three decimal digits reach 999, which wraps to 231; "$" with two digits stays within 255.
    return static_cast<unsigned char>(value % 256);
}

class TLayout {
public:
    TLayout(TFormattedTextSink &sink, std::string_view text, int left, int top, bool draw)
        : sink_(sink), text_(text), startX_(std::max(left, 0)), x_(startX_), y_(top), draw_(draw),
          savedFont_(sink.Font())
    {
    }

    int Run()
    {
        while (i_ < text_.size()) {
            // A pending token takes the next byte unexamined, so a carriage return or backslash
            // here is output as a second byte and does not act.
            if (!token_.empty()) {
                token_ += text_[i_++];
                Output();
                continue;
            }
            const auto c = static_cast<unsigned char>(text_[i_++]);
            token_.assign(1, static_cast<char>(c));
            if (c == CarriageReturn) {
                token_.clear();
                x_ = startX_;
                // Moves down by the tallest token of the line; a line without output has height 0
                // and leaves y_ unchanged.
                y_ += lineHeight_;
                lineHeight_ = 0;
                continue;
            }
            if (c < FirstPrintable) {
                token_.clear();
                continue;
            }
            if (c == EscapeByte && !Escape())
                continue;
            // Tests the token and not c, which is still the backslash after an escape: an escaped
            // lead byte also waits for its partner.
            if (pairing_ && IsCp932LeadByte(token_.front()))
                continue;
            Output();
        }
        sink_.SetFont(savedFont_);
        return widestRight_;
    }

private:
    // Acts on the escape whose letter is at i_. True when the token now holds
    // an ordinary character to go on with; false when the loop continues.
    bool Escape()
    {
        token_.clear();
        if (i_ >= text_.size())
            return false;
        const char letter = text_[i_++];
        TTextFont font = sink_.Font();
        switch (letter) {
        case 'a':
            font.Serif = true;
            sink_.SetFont(font);
            pairing_ = false;
            return false;
        case 'i':
            font.Italic = true;
            sink_.SetFont(font);
            return false;
        case 'x': InsertCode(); return false;
        case 'n':
            sink_.SetFont(savedFont_);
            pairing_ = true;
            return false;
        default: token_.assign(1, letter); return true;
        }
    }

    // Holds the inserted byte as a pending token, so that the next byte is
    // output together with it.
    void InsertCode()
    {
        // i_ never exceeds the size, so the unsigned subtraction cannot wrap.
        if (text_.size() - i_ < InsertedCodeLength) {
            i_ = text_.size();
            return;
        }
        const std::optional<unsigned char> code = InsertedByte(text_.substr(i_, InsertedCodeLength));
        i_ += InsertedCodeLength;
        if (code)
            token_.assign(1, static_cast<char>(*code));
    }

    void Output()
    {
        if (draw_)
            sink_.DrawToken(token_, x_, y_);
        x_ += sink_.TextWidth(token_);
        widestRight_ = std::max(widestRight_, x_);
        lineHeight_ = std::max(lineHeight_, sink_.TextHeight(token_));
        token_.clear();
    }

    TFormattedTextSink &sink_;
    const std::string_view text_;
    // Declared before x_, which is initialized from it.
    const int startX_;
    int x_;
    int y_;
    const bool draw_;
    const TTextFont savedFont_;
    size_t i_ = 0;
    int lineHeight_ = 0;
    // A right edge in the sink's coordinates, so it includes startX_ and is not a width.
    int widestRight_ = 0;
    bool pairing_ = true;
    std::string token_;
};

}  // namespace

int LayoutFormattedText(TFormattedTextSink &sink, std::string_view text, int left, int top, bool draw)
{
    return TLayout(sink, text, left, top, draw).Run();
}
