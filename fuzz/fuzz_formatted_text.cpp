// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The formatted-text walk on arbitrary bytes, measuring through a counting sink.
#include "catalog/FormattedTextLayout.h"

#include <cstdint>

namespace {

class TCountingSink : public TFormattedTextSink {
public:
    TTextFont Font() const override { return font_; }
    void SetFont(const TTextFont &font) override { font_ = font; }
    int TextWidth(std::string_view token) override { return Check(token), 7; }
    int TextHeight(std::string_view token) override { return Check(token), 12; }
    void DrawToken(std::string_view token, int, int) override { Check(token); }

private:
    static void Check(std::string_view token)
    {
        if (token.empty() || token.size() > 2)
            __builtin_trap();  // a token is one byte or two
    }
    TTextFont font_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    TCountingSink sink;
    const int measured = LayoutFormattedText(sink, text, 0, 0, false);
    if (!(sink.Font() == TTextFont{}))
        __builtin_trap();  // the font is restored on return
    if (LayoutFormattedText(sink, text, 0, 0, true) != measured || measured < 0)
        __builtin_trap();  // measuring and drawing lay the text out alike
    return 0;
}
