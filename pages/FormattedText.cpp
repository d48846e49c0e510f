// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormattedText.h"

#include "catalog/DescriptionText.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// The serif face carries the Western character set.
QString TokenText(std::string_view token, const TTextFont &font)
{
    const std::string bytes(token);
    // The same byte can decode differently by face: 0xE9 is "é" in code page 1252 but the first
    // half of a two-byte character in 932.
    return font.Serif ? Cp1252ToQString(bytes) : Cp932ToQString(bytes);
}

// "Times New Roman" resolves to the platform's serif face by the font
// substitutions registered at start.
const QString SerifFace = QStringLiteral("Times New Roman");

class TPainterTextSink final : public TFormattedTextSink {
public:
    // The base font is copied before any SetFont changes the canvas; this save pairs with the
    // restore in the destructor, so the canvas gets its state back even when the layout throws.
    explicit TPainterTextSink(QPainter &canvas) : canvas_(canvas), baseFont_(canvas.font()) { canvas_.save(); }

    ~TPainterTextSink() override { canvas_.restore(); }

    TTextFont Font() const override { return font_; }

    void SetFont(const TTextFont &font) override
    {
        font_ = font;
        // Each change starts from the base font, not the current one, so going from serif italic
        // back to plain needs no undoing.
        QFont canvasFont = baseFont_;
        if (font.Serif)
            canvasFont.setFamily(SerifFace);
        if (font.Italic)
            canvasFont.setItalic(true);
        canvas_.setFont(canvasFont);
    }

    int TextWidth(std::string_view token) override
    {
        // Decoded just as DrawToken does and measured in the font last set, so the width matches
        // what is drawn.
        return canvas_.fontMetrics().horizontalAdvance(TokenText(token, font_));
    }

    // The height depends on the font alone, whatever the token.
    int TextHeight(std::string_view) override { return canvas_.fontMetrics().height(); }

    void DrawToken(std::string_view token, int x, int y) override
    {
        TextOutShadow(canvas_, x, y, TokenText(token, font_), Qt::black);
    }

private:
    QPainter &canvas_;
    const QFont baseFont_;
    TTextFont font_;
};

// Collects the drawn tokens as text, one line of the layout per line.
class TPlainTextSink final : public TShownTextSink {
public:
    QString Text() const { return text_; }

protected:
    void Shown(std::string_view token, const TTextFont &font, bool newLine) override
    {
        // The break goes in ahead of the token that opens a line, so none is added after the last
        // token.
        if (newLine)
            text_ += u'\n';
        text_ += TokenText(token, font);
    }

private:
    QString text_;
};

}  // namespace

QString FormattedPlainText(const std::string &text)
{
    TPlainTextSink sink;
    LayoutFormattedText(sink, text, 0, 0, true);
    return sink.Text();
}

int DrawFormattedText(QPainter &canvas, const std::string &text, const QRect &origin, bool draw)
{
    TPainterTextSink sink(canvas);
    // Only the top left corner of origin counts; its width and height are not passed on.
    return LayoutFormattedText(sink, text, origin.left(), origin.top(), draw);
}
