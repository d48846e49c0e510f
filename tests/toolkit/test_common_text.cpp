// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "toolkit/CommonUnit.h"

#include <QFontMetrics>

#include <cmath>

#include <set>

namespace {

// Checks shadowed text and text measuring against results built separately with Qt's own drawing
// and metrics. For the shadow tests, the text is drawn plainly and its pixels are collected as a
// set. From that set a model picture is composed, gray copies first and text on top, and compared
// pixel by pixel with the real output. This works only while both sides use the same font on white
// paper. The measuring tests compare no pixels: they set the returned rect against font metrics
// taken at the same font size.
const QColor Gray(128, 128, 128);
const QColor Ink(0, 0, 160);

// Glyphs without antialiasing, so that every pixel is text, shadow or paper.
QFont TestFont(int points = 12)
{
    QFont font = WindowFont();
    SetFontSize(font, points);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

using TPixels = std::set<std::pair<int, int>>;

// The pixels that plain drawing of text at rect's top-left covers, unclipped.
TPixels GlyphPixels(QSize size, const QString &text, QPoint topLeft, int flags)
{
    // The loop below takes each pixel that is not white as text, so this relies on Drawn starting
    // from white paper.
    const QImage image = Drawn(size, [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        canvas.setPen(Qt::black);
        // The rect is far larger than the canvases used here, so its own edges cut nothing off.
        // Only the image border limits which pixels are collected.
        canvas.drawText(QRect(topLeft, QSize(1000, 1000)), flags, text);
    });
    TPixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                pixels.insert({x, y});
    return pixels;
}

// What a shadowed text looks like: gray wherever a copy moved by (+1, 0),
// (0, +1) or (+1, +1) falls inside its own clip, the text on top inside its
// clip. An empty clip means no clipping.
QImage ExpectedShadowText(QSize size, const TPixels &glyph, const QRect &clip, const QColor &colour)
{
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::white);
    // The copies go in before the text, because the text has to cover them where they overlap.
    // Their order among themselves does not matter, as all three are the same gray.
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        for (const auto &[x, y] : glyph) {
            const QPoint at = QPoint(x, y) + offset;
            // The clip moves along with the copy. With a rect of x 10 to 59 and offset (1, 0), a
            // glyph pixel at x 59 lands on 60 and stays, while one at 60 lands on 61 and is
            // dropped. The second test is needed because a moved pixel can leave the image.
            if ((clip.isNull() || clip.translated(offset).contains(at)) && expected.rect().contains(at))
                expected.setPixelColor(at, Gray);
        }
    // No bounds check is needed here: the glyph pixels were read from an image of the same size.
    for (const auto &[x, y] : glyph)
        if (clip.isNull() || clip.contains(x, y))
            expected.setPixelColor(x, y, colour);
    return expected;
}

// Reports one failure with the number of wrong pixels and the first of them, instead of one
// failure per pixel.
void ExpectSameImage(const QImage &actual, const QImage &expected)
{
    // Stops before pixel() could read outside the smaller image. It leaves only this helper, so
    // the calling test carries on after it.
    ASSERT_EQ(actual.size(), expected.size());
    int wrong = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && wrong++ == 0)
                first = QStringLiteral("%1,%2 is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(actual.pixelColor(x, y).name(), expected.pixelColor(x, y).name());
    EXPECT_EQ(wrong, 0) << qPrintable(first);
}

// Flags for the plain drawing that DrawShadowText is compared with: tabs go to stops and "&" marks
// a character. The TextOutShadow tests leave both out.
constexpr int Layout = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;

struct TShadowCase {
    const char *name;
    QString text;
    QString laidOut;  // the same text with plain line feeds
    // Gives the top-left of the text and also the clip for text and shadow.
    QRect rect;
};

// GoogleTest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const TShadowCase &c, std::ostream *out)
{
    *out << c.name;
}

class DrawShadowTextTest : public ::testing::TestWithParam<TShadowCase> {};

TEST_P(DrawShadowTextTest, GrayCopiesBelowTheTextEachClippedToItsOwnRect)
{
    // Larger than each case's rect plus one shadow pixel. The widest rect ends at x 209 and the
    // lowest at y 82, so what gets cut is cut by the rect and not by the image border.
    const QSize size(220, 90);
    const TShadowCase &c = GetParam();
    const QImage actual = Drawn(size, [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        DrawShadowText(canvas, c.text, c.rect, Ink);
    });
    const TPixels glyph = GlyphPixels(size, c.laidOut, c.rect.topLeft(), Layout);
    // With no glyph pixels the expected picture would be blank, and a function that draws nothing
    // would pass.
    ASSERT_FALSE(glyph.empty());
    ExpectSameImage(actual, ExpectedShadowText(size, glyph, c.rect, Ink));
}

// The second case has a rect of only 50 by 8 pixels for nine wide characters, so both its right
// and its bottom edge cut through glyphs. The third mixes all three kinds of line break in one
// text.
INSTANTIATE_TEST_SUITE_P(Cases, DrawShadowTextTest,
                         ::testing::Values(TShadowCase{"fits", QStringLiteral("Sorvanto大百科"),
                                                       QStringLiteral("Sorvanto大百科"), QRect(10, 10, 200, 40)},
                                           TShadowCase{"cut_right_and_below", QStringLiteral("検索を開始するには"),
                                                       QStringLiteral("検索を開始するには"), QRect(10, 10, 50, 8)},
                                           TShadowCase{"line_breaks", QStringLiteral("a\rbb\ncc\r\ndd"),
                                                       QStringLiteral("a\nbb\ncc\ndd"), QRect(5, 3, 100, 80)},
                                           TShadowCase{"tab", QStringLiteral("a\tb"), QStringLiteral("a\tb"),
                                                       QRect(5, 5, 200, 20)}),
                         [](const auto &test) { return std::string(test.param.name); });

// The clip is what lets a shadow pixel show one column right of the rect and
// one row below it, and nowhere further.
TEST(DrawShadowText, ShadowReachesOnePixelPastTheRectAndNoFurther)
{
    // Covers x 10 to 49 and y 10 to 15, so shadow may show up to x 50 and y 16. The eight squares
    // are meant to overrun it on the right and below.
    const QRect rect(10, 10, 40, 6);
    const QImage image = Drawn(QSize(80, 40), [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        DrawShadowText(canvas, QStringLiteral("■■■■■■■■"), rect, Ink);
    });
    int pastRight = 0, below = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == Qt::white)
                continue;
            // Growing the right and bottom edges by one gives the whole area that may be painted.
            // The left and top edges stay, since no copy moves that way.
            EXPECT_TRUE(rect.adjusted(0, 0, 1, 1).contains(x, y)) << x << "," << y;
            pastRight += x == rect.right() + 1;
            below += y == rect.bottom() + 1;
            // In the extra column and row only shadow may appear. The text colour there would mean
            // that the text was drawn with the shadow's clip.
            if (x == rect.right() + 1 || y == rect.bottom() + 1) {
                EXPECT_EQ(image.pixelColor(x, y), Gray) << x << "," << y;
            }
        }
    // Both counts must be above zero, or a text too small to reach the edges would pass without
    // testing the clip.
    EXPECT_GT(pastRight, 0);
    EXPECT_GT(below, 0);
}

TEST(DrawShadowText, AmpersandUnderlinesTheNextCharacter)
{
    const QSize size(120, 30);
    const QRect rect(4, 4, 100, 20);
    const QImage actual = Drawn(size, [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        DrawShadowText(canvas, QStringLiteral("&File && more"), rect, Ink);
    });
    const TPixels glyph = GlyphPixels(size, QStringLiteral("&File && more"), rect.topLeft(), Layout);
    ExpectSameImage(actual, ExpectedShadowText(size, glyph, rect, Ink));
    // Draws the same visible letters without the mnemonic flag. If the two sets were equal, no
    // underline would have been drawn and the comparison above would say nothing about it.
    EXPECT_NE(glyph, GlyphPixels(size, QStringLiteral("File & more"), rect.topLeft(), Layout & ~Qt::TextShowMnemonic))
        << "the underline is drawn";
}

struct TCanvasState {
    Qt::BrushStyle brush;
    QColor pen;
};

// Starts from a yellow brush and a green pen, so that a clear brush and the text colour afterwards
// can only come from the draw call. The state is read inside the callback, while the painter is
// still in use.
TCanvasState StateAfter(const std::function<void(QPainter &)> &draw)
{
    TCanvasState state{};
    Drawn(QSize(50, 30), [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        canvas.setBrush(Qt::yellow);
        canvas.setPen(Qt::green);
        draw(canvas);
        state = {canvas.brush().style(), canvas.pen().color()};
    });
    return state;
}

TEST(ShadowHelpers, LeaveAClearBrushAndTheTextColour)
{
    // The empty text is included because brush and pen must change even when there is nothing to
    // draw.
    for (const QString &text : {QString(), QStringLiteral("abc")}) {
        const TCanvasState drawn =
            StateAfter([&](QPainter &canvas) { DrawShadowText(canvas, text, QRect(0, 0, 40, 20), Ink); });
        EXPECT_EQ(drawn.brush, Qt::NoBrush);
        EXPECT_EQ(drawn.pen, Ink);
        const TCanvasState out = StateAfter([&](QPainter &canvas) { TextOutShadow(canvas, 2, 2, text, Ink); });
        EXPECT_EQ(out.brush, Qt::NoBrush);
        EXPECT_EQ(out.pen, Ink);
    }
}

TEST(TextOutShadow, TextAtTheTopLeftWithItsShadowUnclipped)
{
    const QSize size(200, 40);
    const QString text = QStringLiteral("ゲーム検索 Search");
    const QImage actual = Drawn(size, [&](QPainter &canvas) {
        canvas.setFont(TestFont());
        TextOutShadow(canvas, 6, 9, text, Ink);
    });
    // Neither tab nor mnemonic flags are set, and the null rect in the next line turns clipping
    // off in the model.
    const TPixels glyph = GlyphPixels(size, text, QPoint(6, 9), Qt::AlignLeft | Qt::AlignTop);
    ExpectSameImage(actual, ExpectedShadowText(size, glyph, QRect(), Ink));
}

TEST(TextOutShadow, EmptyTextDrawsNothing)
{
    const QImage actual = Drawn(QSize(40, 20), [](QPainter &canvas) {
        canvas.setFont(TestFont());
        TextOutShadow(canvas, 2, 2, QString(), Ink);
    });
    EXPECT_EQ(actual, Drawn(QSize(40, 20), [](QPainter &) {}));
}

// One line as it comes: a tab is not widened to a stop, "&" is drawn.
TEST(TextOutShadow, NoTabStopsNoMnemonics)
{
    const QSize size(200, 30);
    const auto out = [&](const QString &text) {
        return Drawn(size, [&](QPainter &canvas) {
            canvas.setFont(TestFont());
            TextOutShadow(canvas, 2, 2, text, Ink);
        });
    };
    // The tab takes up the place of a single space.
    EXPECT_EQ(out(QStringLiteral("a\tb")), out(QStringLiteral("a b")));
    const TPixels glyph = GlyphPixels(size, QStringLiteral("R&D"), QPoint(2, 2), Qt::AlignLeft | Qt::AlignTop);
    ExpectSameImage(out(QStringLiteral("R&D")), ExpectedShadowText(size, glyph, QRect(), Ink));
}

// Takes the rect by value, lets MeasureText change it and returns the result. The small canvas
// only supplies a painter with the font; its size has no part in the outcome.
QRect Measured(const QString &text, QRect rect, int points = 12)
{
    Drawn(QSize(10, 10), [&](QPainter &canvas) {
        QFont font = WindowFont();
        SetFontSize(font, points);
        canvas.setFont(font);
        MeasureText(canvas, text, rect);
    });
    return rect;
}

TEST(MeasureText, EmptyTextGivesAnEmptyRectAtTheTopLeft)
{
    // Starts from a large rect, so a size of zero shows that the old extent was dropped while the
    // corner stayed.
    const QRect rect = Measured(QString(), QRect(7, 9, 300, 300));
    EXPECT_EQ(rect.topLeft(), QPoint(7, 9));
    EXPECT_EQ(rect.size(), QSize(0, 0));
}

// Lines stand on whole pixels, one line height apart; their widths are
// fractional advances, the extent rounded up to whole pixels.
TEST(MeasureText, TwoLinesGiveTheWiderLineAndTwoLineHeights)
{
    // Several sizes are tried because the rounding differs between them. The height is rounded per
    // line and then doubled: 14.5 would give 2 * 15 = 30, not 29. The width is rounded once, from
    // the wider line.
    for (const int points : {8, 9, 10, 12, 16}) {
        QFont font = WindowFont();
        SetFontSize(font, points);
        const QFontMetricsF metrics(font);
        const QString first = QStringLiteral("検索を開始するには");
        const QString second = QStringLiteral("ここを押してください");
        const int width =
            static_cast<int>(std::ceil(std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second))));
        const int height = 2 * static_cast<int>(std::ceil(metrics.height()));
        // "\r\n" has to count as one break; taken as two it would add a third line to the height.
        for (const QString &separator : {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
            const QRect rect = Measured(first + separator + second, QRect(5, 6, 300, 300), points);
            EXPECT_EQ(rect.topLeft(), QPoint(5, 6));
            EXPECT_EQ(rect.width(), width) << points;
            EXPECT_EQ(rect.height(), height) << points;
        }
    }
}

TEST(MeasureText, StartingSizeDoesNotLimitTheExtent)
{
    const QString text = QStringLiteral("Sorvanto大百科");
    EXPECT_EQ(Measured(text, QRect(0, 0, 1, 1)).size(), Measured(text, QRect(0, 0, 300, 300)).size());
}

TEST(MeasureText, TabsExpandToTheNextStop)
{
    const auto width = [](const QString &text) { return Measured(text, QRect(0, 0, 0, 0)).width(); };
    // "ab" ends before the first tab stop, so X starts at that same stop in both texts. The next
    // check makes sure the stop lies further right than "ab" alone would put X.
    EXPECT_EQ(width(QStringLiteral("\tX")), width(QStringLiteral("ab\tX")));
    EXPECT_GT(width(QStringLiteral("\tX")), width(QStringLiteral("abX")));
}

TEST(MeasureText, AnAmpersandMarksTheNextCharacterAndTwoShowOne)
{
    QFont font = WindowFont();
    SetFontSize(font, 12);
    const QFontMetrics metrics(font);
    // The marker itself takes no width, so the result is that of the four letters.
    EXPECT_EQ(Measured(QStringLiteral("&File"), QRect()).width(), metrics.horizontalAdvance(QStringLiteral("File")));
    EXPECT_EQ(Measured(QStringLiteral("R&&D"), QRect()).width(), metrics.horizontalAdvance(QStringLiteral("R&D")));
}

}  // namespace
