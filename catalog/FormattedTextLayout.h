// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The description block of the detail sheet: a short CP932 text with inline
// escapes, measured and drawn token by token.
//
//   CR (13)      ends the line; every other byte below 32 is skipped
//   \a           serif face with the Western character set (CP1252); lead
//                bytes are no longer joined with the byte that follows
//   \i           italic added to the font in force
//   \xNNN        inserts the byte NNN (three decimal digits, or "$" and two
//                hexadecimal digits) modulo 256, output together with the
//                byte that follows it, whatever that byte is
//   \n           the font of the caller again, lead bytes joined again
//   \<other>     that byte as an ordinary character (\\ is one backslash)
//
// Malformed escapes output nothing and never read past the end: a final
// backslash; \x with fewer than three bytes left; \x whose three bytes are
// not such a number (its three bytes are skipped and the walk goes on with
// the byte after them). A token still pending at the end is not output.

#include "Cp932.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The font changes the escapes make, relative to the caller's font.
struct TTextFont {
    bool Serif = false;
    bool Italic = false;
    bool operator==(const TTextFont &) const = default;
};

// What the walk measures and draws with: one canvas and its font.
class TFormattedTextSink {
public:
    virtual ~TFormattedTextSink() = default;

    virtual TTextFont Font() const = 0;
    virtual void SetFont(const TTextFont &font) = 0;
    // A token is one byte, or two bytes measured and drawn together.
    virtual int TextWidth(std::string_view token) = 0;
    virtual int TextHeight(std::string_view token) = 0;
    // Gray shadow to the right, below and below-right, then black, with the
    // token's top-left at (x, y).
    virtual void DrawToken(std::string_view token, int x, int y) = 0;
};

// Lays the text out from the origin's top-left (a negative left counts as
// 0), drawing only when draw is set. Returns the widest right edge reached,
// 0 when nothing was output. The sink's font is as on entry afterwards.
int LayoutFormattedText(TFormattedTextSink &sink, std::string_view text, int left, int top, bool draw);

// The same with a sink of a known type, whose calls the walk then makes
// directly: a search walks every description of a catalog.
template <typename Sink>
int LayoutFormattedTextWith(Sink &sink, std::string_view text, int left, int top, bool draw);

// The walk's parts, for LayoutFormattedTextWith.
inline constexpr unsigned char FormattedTextCarriageReturn = 13;
inline constexpr unsigned char FormattedTextFirstPrintable = 32;
inline constexpr unsigned char FormattedTextEscapeByte = 0x5C;
inline constexpr size_t FormattedTextInsertedCodeLength = 3;
// The byte an \x escape's three bytes insert; none when they are no number.
std::optional<unsigned char> FormattedTextInsertedByte(std::string_view code);

template <typename Sink>
class TFormattedTextWalk {
public:
    TFormattedTextWalk(Sink &sink, std::string_view text, int left, int top, bool draw)
        : sink_(sink), text_(text), startX_(std::max(left, 0)), x_(startX_), y_(top), draw_(draw),
          savedFont_(sink.Font())
    {
    }

    int Run()
    {
        while (i_ < text_.size()) {
            if (!token_.empty()) {
                token_ += text_[i_++];
                Output();
                continue;
            }
            const auto c = static_cast<unsigned char>(text_[i_++]);
            token_.assign(1, static_cast<char>(c));
            if (c == FormattedTextCarriageReturn) {
                token_.clear();
                x_ = startX_;
                y_ += lineHeight_;
                lineHeight_ = 0;
                continue;
            }
            if (c < FormattedTextFirstPrintable) {
                token_.clear();
                continue;
            }
            if (c == FormattedTextEscapeByte && !Escape())
                continue;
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
        if (text_.size() - i_ < FormattedTextInsertedCodeLength) {
            i_ = text_.size();
            return;
        }
        const std::optional<unsigned char> code =
            FormattedTextInsertedByte(text_.substr(i_, FormattedTextInsertedCodeLength));
        i_ += FormattedTextInsertedCodeLength;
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

    Sink &sink_;
    const std::string_view text_;
    const int startX_;
    int x_;
    int y_;
    const bool draw_;
    const TTextFont savedFont_;
    size_t i_ = 0;
    int lineHeight_ = 0;
    int widestRight_ = 0;
    bool pairing_ = true;
    std::string token_;
};

template <typename Sink>
int LayoutFormattedTextWith(Sink &sink, std::string_view text, int left, int top, bool draw)
{
    return TFormattedTextWalk<Sink>(sink, text, left, top, draw).Run();
}
