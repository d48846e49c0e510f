// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A description as the detail sheet shows it, its formatting codes left
// out: what the layout of catalog/FormattedTextLayout.h draws, token by
// token, as text. A reader hears it, a search looks in it, an export
// writes it.

#include "FormattedTextLayout.h"

#include <string>
#include <string_view>

// Gathers what the layout draws as text: Shown sees each token with its
// font, and whether it starts a line other than the first.
class TShownTextSink : public TFormattedTextSink {
public:
    TTextFont Font() const final { return font_; }
    void SetFont(const TTextFont &font) final { font_ = font; }
    // Each token a unit wide and each line a unit high: the layout then
    // moves down exactly where a line ends after a drawn token.
    int TextWidth(std::string_view) final { return 1; }
    int TextHeight(std::string_view) final { return 1; }
    void DrawToken(std::string_view token, int, int y) final
    {
        Shown(token, font_, any_ && y != lineY_);
        any_ = true;
        lineY_ = y;
    }

protected:
    virtual void Shown(std::string_view token, const TTextFont &font, bool newLine) = 0;

private:
    TTextFont font_;
    bool any_ = false;
    int lineY_ = 0;
};

// The description as shown, in CP932, its lines ended by LF, written over
// `shown`: what a keyword is looked for in. The serif face's tokens are
// CP1252: their ASCII bytes are kept, and each other byte becomes DEL
// (0x7F), which no CP932 keyword holds, so that no CP1252 byte is read as
// half of a CP932 character.
void ShownDescriptionInto(std::string_view description, std::string &shown);

// The same as UTF-8, the serif face's tokens decoded as CP1252: what an
// export writes.
std::string ShownDescriptionUtf8(std::string_view description);
