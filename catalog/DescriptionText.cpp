// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DescriptionText.h"

#include "Cp932.h"

namespace {

constexpr char NotCp932 = 0x7F;

class TSearchTextSink final : public TShownTextSink {
public:
    explicit TSearchTextSink(std::string &shown) : shown_(shown) { shown_.clear(); }

protected:
    void Shown(std::string_view token, const TTextFont &font, bool newLine) override
    {
        if (newLine)
            shown_ += '\n';
        if (!font.Serif) {
            shown_ += token;
            return;
        }
        for (char c : token)
            shown_ += static_cast<unsigned char>(c) < 0x80 ? c : NotCp932;
    }

private:
    std::string &shown_;
};

// Tokens of one face are decoded together, a run at a time: a call of the
// converter per character would cost most of an export. A token that is no
// whole character of its own (an inserted byte with the one after it) is
// decoded alone, as a reader's text decodes every token.
class TUtf8TextSink final : public TShownTextSink {
public:
    std::string Finish()
    {
        Flush();
        return std::move(text_);
    }

protected:
    void Shown(std::string_view token, const TTextFont &font, bool newLine) override
    {
        if (newLine || font.Serif != serif_)
            Flush();
        if (newLine)
            text_ += '\n';
        serif_ = font.Serif;
        run_ += token;
        if (!WholeCharacter(token))
            Flush();
    }

private:
    bool WholeCharacter(std::string_view token) const
    {
        if (serif_)
            return token.size() == 1;
        return token.size() == 1 ? !IsCp932LeadByte(token[0]) : IsCp932LeadByte(token[0]);
    }

    void Flush()
    {
        if (run_.empty())
            return;
        text_ += serif_ ? Cp1252ToUtf8(run_) : Cp932ToUtf8(run_);
        run_.clear();
    }

    std::string text_;
    std::string run_;
    bool serif_ = false;
};

}  // namespace

void ShownDescriptionInto(std::string_view description, std::string &shown)
{
    TSearchTextSink sink(shown);
    LayoutFormattedTextWith(sink, description, 0, 0, true);
}

std::string ShownDescriptionUtf8(std::string_view description)
{
    TUtf8TextSink sink;
    LayoutFormattedText(sink, description, 0, 0, true);
    return sink.Finish();
}
