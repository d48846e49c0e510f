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
