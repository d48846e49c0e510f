#include "FormattedText.h"

#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace {

// "Times New Roman" resolves to the platform's serif face by the font
// substitutions registered at start.
const QString SerifFace = QStringLiteral("Times New Roman");

class TPainterTextSink final : public TFormattedTextSink {
public:
    explicit TPainterTextSink(QPainter &canvas) : canvas_(canvas), baseFont_(canvas.font()) { canvas_.save(); }

    ~TPainterTextSink() override { canvas_.restore(); }

    TTextFont Font() const override { return font_; }

    void SetFont(const TTextFont &font) override
    {
        font_ = font;
        QFont canvasFont = baseFont_;
        if (font.Serif)
            canvasFont.setFamily(SerifFace);
        if (font.Italic)
            canvasFont.setItalic(true);
        canvas_.setFont(canvasFont);
    }

    int TextWidth(std::string_view token) override { return canvas_.fontMetrics().horizontalAdvance(Text(token)); }

    int TextHeight(std::string_view) override { return canvas_.fontMetrics().height(); }

    void DrawToken(std::string_view token, int x, int y) override
    {
        TextOutShadow(canvas_, x, y, Text(token), Qt::black);
    }

private:
    // The serif face carries the Western character set.
    QString Text(std::string_view token) const
    {
        const std::string bytes(token);
        return font_.Serif ? Cp1252ToQString(bytes) : Cp932ToQString(bytes);
    }

    QPainter &canvas_;
    const QFont baseFont_;
    TTextFont font_;
};

}  // namespace

int DrawFormattedText(QPainter &canvas, const std::string &text, const QRect &origin, bool draw)
{
    TPainterTextSink sink(canvas);
    return LayoutFormattedText(sink, text, origin.left(), origin.top(), draw);
}
