// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/FormattedText.h"

#include "platform/Fonts.h"
#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks how formatted text is split into tokens, placed, measured and drawn. The table cases run
// LayoutFormattedText on a recording sink with made-up metrics, once drawing and once measuring,
// so both passes must return the same right edge and hand the font back as Base. The canvas tests
// then run DrawFormattedText on a QPainter over a small white image and compare widths with
// QFontMetrics and colors pixel by pixel. Text is handed over as raw bytes, in which backslash
// escapes switch the font or insert a byte code.
struct TDrawn {
    std::string Token;
    int X;
    int Y;
    TTextFont Font;
    // Compares font as well as text and position, so a token at the right place in the wrong face
    // still fails the case.
    bool operator==(const TDrawn &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TDrawn.
void PrintTo(const TDrawn &drawn, std::ostream *out)
{
    *out << "{\"";
    // Taken as unsigned char because a signed 0x83 would widen to a negative int and print as
    // ffffff83.
    for (unsigned char c : drawn.Token) {
        if (c >= 32 && c < 127)
            *out << c;
        else
            *out << "\\x" << std::hex << int(c) << std::dec;
    }
    *out << "\" at (" << drawn.X << ", " << drawn.Y << ")" << (drawn.Font.Serif ? " serif" : "")
         << (drawn.Font.Italic ? " italic" : "") << "}";
}

// Metrics that tell the fonts apart: 10 pixels a byte and 12 high in the
// base face, 7 a byte and 18 high in the serif face, italic one wider.
class TRecordingSink : public TFormattedTextSink {
public:
    TTextFont Font() const override { return font_; }
    void SetFont(const TTextFont &font) override { font_ = font; }
    int TextWidth(std::string_view token) override
    {
        // The italic pixel is added per token, not per line. In "\iAB\nC" A takes 0 to 11, B 11 to
        // 22, and C in the base face ends at 32. A serif italic "A" is 7 + 1 = 8 wide.
        return static_cast<int>(token.size()) * (font_.Serif ? 7 : 10) + (font_.Italic ? 1 : 0);
    }
    // Depends on the face alone, so a line's height in these tests shows which faces were used on
    // it.
    int TextHeight(std::string_view) override { return font_.Serif ? 18 : 12; }
    void DrawToken(std::string_view token, int x, int y) override
    {
        // Copies the bytes, since the view need not outlive the call, and stores the font in force
        // now, which may change before the next token.
        Drawn.push_back({std::string(token), x, y, font_});
    }

    std::vector<TDrawn> Drawn;

private:
    TTextFont font_;
};

// Stands for the state a sink starts in, and so for the state each layout call must leave behind.
constexpr TTextFont Base{};
constexpr TTextFont Serif{true, false};
constexpr TTextFont Italic{false, true};
constexpr TTextFont SerifItalic{true, true};

struct TCase {
    const char *Name;
    // Bytes, not Unicode. Literals such as "\x1f" "B" are split because a hexadecimal escape takes
    // in every hex digit that follows it: "\x1fB" would be one escape. Built from a C string, so a
    // case cannot contain a zero byte.
    std::string Text;
    int Left;
    // Right edge of the widest line in the coordinates of Left, not a width: "AB\rC" at left 50
    // ends at 50 + 20 = 70. A negative Left counts as 0, so "AB" at -30 gives 20.
    int Result;
    std::vector<TDrawn> Drawn;
};

// Without this GoogleTest would print a failing parameter as a dump of its bytes.
void PrintTo(const TCase &c, std::ostream *out)
{
    *out << c.Name;
}

class FormattedTextLayout : public ::testing::TestWithParam<TCase> {};

// An inserted code is taken modulo 256 and can pair with the next byte: in "\x321B" 321 - 256 =
// 65, which is "A", and as the base face prints one token "AB", it is 20 wide. A carriage return
// breaks the line unless it is taken as a second byte, as in "\x81\r", where the next character
// follows at x 20 on the same line.
TEST_P(FormattedTextLayout, DrawsAndMeasuresTokens)
{
    const TCase &c = GetParam();
    TRecordingSink drawing;
    EXPECT_EQ(LayoutFormattedText(drawing, c.Text, c.Left, 100, true), c.Result);
    EXPECT_EQ(drawing.Drawn, c.Drawn);
    EXPECT_EQ(drawing.Font(), Base) << "font restored on return";

    // A fresh sink, as the tokens left in the first one would hide whether measuring draws.
    TRecordingSink measuring;
    EXPECT_EQ(LayoutFormattedText(measuring, c.Text, c.Left, 100, false), c.Result);
    EXPECT_TRUE(measuring.Drawn.empty());
    EXPECT_EQ(measuring.Font(), Base);
}

// Tokens are drawn from y 100; the base line is 12 high, the serif one 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormattedTextLayout,
    ::testing::Values(
        TCase{"Empty", "", 0, 0, {}},
        TCase{"TwoLinesWidestWins", "AB\rC", 0, 20, {{"A", 0, 100, Base}, {"B", 10, 100, Base}, {"C", 0, 112, Base}}},
        TCase{"SecondLineWider",
              "A\rBCD",
              0,
              30,
              {{"A", 0, 100, Base}, {"B", 0, 112, Base}, {"C", 10, 112, Base}, {"D", 20, 112, Base}}},
        TCase{
            "LeftCountsInResult", "AB\rC", 50, 70, {{"A", 50, 100, Base}, {"B", 60, 100, Base}, {"C", 50, 112, Base}}},
        TCase{"NegativeLeftIsZero", "AB", -30, 20, {{"A", 0, 100, Base}, {"B", 10, 100, Base}}},
        TCase{
            "EmptyLineHasNoHeight", "AB\r\rC", 0, 20, {{"A", 0, 100, Base}, {"B", 10, 100, Base}, {"C", 0, 112, Base}}},
        TCase{"OnlyBreaks", "\r\r\r", 0, 0, {}},
        TCase{"LineFeedIgnored", "A\nB", 0, 20, {{"A", 0, 100, Base}, {"B", 10, 100, Base}}},
        TCase{"CrLfIsOneBreak", "A\r\nB", 0, 10, {{"A", 0, 100, Base}, {"B", 0, 112, Base}}},
        TCase{"TabAndControlBytesSkipped",
              "A\t\x01\x1f"
              "B",
              0,
              20,
              {{"A", 0, 100, Base}, {"B", 10, 100, Base}}},
        TCase{"DoubleByteIsOneToken",
              "\x83\x5C"
              "A",
              0,
              30,
              {{"\x83\x5C", 0, 100, Base}, {"A", 20, 100, Base}}},
        TCase{"UpperLeadRange", "\xE0\x40\xFC\x40", 0, 40, {{"\xE0\x40", 0, 100, Base}, {"\xFC\x40", 20, 100, Base}}},
        TCase{"LeadByteJoinsCarriageReturn",
              "\x81\r"
              "A",
              0,
              30,
              {{"\x81\r", 0, 100, Base}, {"A", 20, 100, Base}}},
        TCase{"NonLeadHighBytesStandAlone",
              "\x80\xA0\xFD",
              0,
              30,
              {{"\x80", 0, 100, Base}, {"\xA0", 10, 100, Base}, {"\xFD", 20, 100, Base}}},
        TCase{"LeadByteAtEndNotOutput", "A\x83", 0, 10, {{"A", 0, 100, Base}}},
        TCase{"SerifEscape",
              "\\a\xE9"
              "A",
              0,
              14,
              {{"\xE9", 0, 100, Serif}, {"A", 7, 100, Serif}}},
        TCase{"SameByteWithoutSerifIsLead",
              "\xE9"
              "A",
              0,
              20,
              {{"\xE9"
                "A",
                0, 100, Base}}},
        TCase{"SerifBreaksPairing", "\\a\x83\\b", 0, 14, {{"\x83", 0, 100, Serif}, {"b", 7, 100, Serif}}},
        TCase{"SerifLineHeight", "A\\aB\rC", 0, 17, {{"A", 0, 100, Base}, {"B", 10, 100, Serif}, {"C", 0, 118, Serif}}},
        TCase{"ItalicUntilRestore",
              "\\iAB\\nC",
              0,
              32,
              {{"A", 0, 100, Italic}, {"B", 11, 100, Italic}, {"C", 22, 100, Base}}},
        TCase{"RestoreUndoesSerifAndItalic",
              "\\a\\iA\\n\x83\x40",
              0,
              28,
              {{"A", 0, 100, SerifItalic}, {"\x83\x40", 8, 100, Base}}},
        TCase{"InsertedCodeWithNextByte", "\\a\\x169 ", 0, 14, {{"\xA9 ", 0, 100, Serif}}},
        TCase{"InsertedCodeHexadecimal", "\\x$a9Z", 0, 20, {{"\xA9Z", 0, 100, Base}}},
        TCase{"InsertedCodeModulo256", "\\x321B", 0, 20, {{"AB", 0, 100, Base}}},
        TCase{"InsertedCodeTakesCarriageReturn", "\\x065\rB", 0, 30, {{"A\r", 0, 100, Base}, {"B", 20, 100, Base}}},
        TCase{"InsertedCodeTakesBackslash", "\\x065\\b", 0, 30, {{"A\\", 0, 100, Base}, {"b", 20, 100, Base}}},
        TCase{"InsertedCodeAtEnd", "B\\x065", 0, 10, {{"B", 0, 100, Base}}},
        TCase{"InsertedCodeCutShort", "B\\x06", 0, 10, {{"B", 0, 100, Base}}},
        TCase{"InsertedCodeNotANumber", "\\x6g5B\\x$G1C", 0, 20, {{"B", 0, 100, Base}, {"C", 10, 100, Base}}},
        TCase{"InsertedCodeSignedIsNotANumber", "\\x-12B", 0, 10, {{"B", 0, 100, Base}}},
        TCase{"DoubleEscapeIsBackslash", "\\\\A", 0, 20, {{"\\", 0, 100, Base}, {"A", 10, 100, Base}}},
        TCase{"OtherLetterIsCharacter",
              "\\b\\N\\A",
              0,
              30,
              {{"b", 0, 100, Base}, {"N", 10, 100, Base}, {"A", 20, 100, Base}}},
        TCase{"EscapedCarriageReturnIsCharacter",
              "A\\\rB",
              0,
              30,
              {{"A", 0, 100, Base}, {"\r", 10, 100, Base}, {"B", 20, 100, Base}}},
        TCase{"EscapedLeadBytePairs", "\\\x83\x40", 0, 20, {{"\x83\x40", 0, 100, Base}}},
        TCase{"FinalEscapeByte", "A\\", 0, 10, {{"A", 0, 100, Base}}},
        TCase{"EscapeAsTrailOfLead",
              "\x83\\"
              "a",
              0,
              30,
              {{"\x83\\", 0, 100, Base}, {"a", 20, 100, Base}}}),
    [](const ::testing::TestParamInfo<TCase> &test) { return std::string(test.param.Name); });

TEST(FormattedText, SerifAndItalicLeftOpenAreUndoneBetweenCalls)
{
    // One sink serves both calls: a font left over from the first would carry into the second.
    TRecordingSink sink;
    const std::string text = "\\a\\iAB\rC";
    const int measured = LayoutFormattedText(sink, text, 0, 0, false);
    EXPECT_EQ(sink.Font(), Base);
    const int drawn = LayoutFormattedText(sink, text, 0, 0, true);
    EXPECT_EQ(measured, drawn);
    // Measuring records nothing, so the front token comes from the drawing call. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(sink.Drawn.front(), (TDrawn{"A", 0, 0, SerifItalic}));
}

// The canvas version: real faces, real pixels.
class FormattedTextCanvas : public ::testing::Test {
protected:
    FormattedTextCanvas() : image(120, 60, QImage::Format_RGB32)
    {
        // A new QImage has uninitialized pixels, so it must be filled before colors are compared.
        image.fill(Qt::white);
        baseFont = WindowFont();
        SetFontSize(baseFont, 16);
        // Antialiased edges would bring in in-between shades and break the check for exactly three
        // colors.
        baseFont.setStyleStrategy(QFont::NoAntialias);
    }

    QImage image;
    QFont baseFont;
};

TEST_F(FormattedTextCanvas, DrawsBlackOverGrayShadowAndRestoresTheCanvas)
{
    QPainter canvas(&image);
    canvas.setFont(baseFont);
    // Red is a color the text must not use: it shows both that the pen is put back and, in the
    // pixel loop, that nothing was drawn with it.
    canvas.setPen(Qt::red);
    const int result = DrawFormattedText(canvas, "\\a\\iI\\n\\aI", QRect(10, 5, 300, 300), true);
    EXPECT_EQ(canvas.font(), baseFont);
    EXPECT_EQ(canvas.pen().color(), QColor(Qt::red));

    QFont serif = baseFont;
    serif.setFamily(QStringLiteral("Times New Roman"));
    QFont serifItalic = serif;
    serifItalic.setItalic(true);
    // The left edge 10 counts in the result. Each letter is measured in its own font, since "\n"
    // drops the italic and the second "\a" brings back the serif face.
    EXPECT_EQ(result, 10 + QFontMetrics(serifItalic).horizontalAdvance(QStringLiteral("I"))
                          + QFontMetrics(serif).horizontalAdvance(QStringLiteral("I")));
    canvas.end();

    const QRgb black = qRgb(0, 0, 0), gray = qRgb(128, 128, 128), white = qRgb(255, 255, 255);
    int blackPixels = 0;
    // Stops one short of the right and bottom edges so that x + 1 and y + 1 stay inside the image.
    for (int y = 0; y < image.height() - 1; ++y) {
        for (int x = 0; x < image.width() - 1; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_TRUE(pixel == black || pixel == gray || pixel == white) << x << ", " << y;
            if (pixel != black)
                continue;
            ++blackPixels;
            // Every black pixel casts its shadow unless black covers it.
            EXPECT_NE(image.pixel(x + 1, y), white) << x << ", " << y;
            // A neighbor may be gray or black, but white here would mean a missing shadow.
            EXPECT_NE(image.pixel(x, y + 1), white) << x << ", " << y;
            EXPECT_NE(image.pixel(x + 1, y + 1), white) << x << ", " << y;
        }
    }
    // Keeps the loop from passing on an image where no text was drawn.
    EXPECT_GT(blackPixels, 10);
}

TEST_F(FormattedTextCanvas, SerifTokensAreWesternCharacters)
{
    QPainter canvas(&image);
    canvas.setFont(baseFont);
    QFont serif = baseFont;
    serif.setFamily(QStringLiteral("Times New Roman"));
    EXPECT_EQ(Cp1252ToQString("\xE9"), QStringLiteral(u"é"));
    // An empty QRect has its left at 0, so the result is the bare width. In the serif face 0xE9
    // stands alone; in the base face it would be a lead byte waiting for a second one.
    EXPECT_EQ(DrawFormattedText(canvas, "\\a\xE9", QRect(), false),
              QFontMetrics(serif).horizontalAdvance(QStringLiteral(u"é")));
    // The second byte, 0x5C, is also the backslash; it must be taken as half of the character, not
    // as the start of an escape.
    EXPECT_EQ(DrawFormattedText(canvas, "\x83\x5C", QRect(), false),
              QFontMetrics(baseFont).horizontalAdvance(QStringLiteral(u"ソ")));
}

TEST_F(FormattedTextCanvas, MeasuringDrawsNothing)
{
    QPainter canvas(&image);
    canvas.setFont(baseFont);
    EXPECT_GT(DrawFormattedText(canvas, "ABC\rDEF", QRect(0, 0, 10, 10), false), 0);
    canvas.end();
    // Same size and format as the canvas, because QImage compares images of different formats as
    // unequal.
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

}  // namespace
