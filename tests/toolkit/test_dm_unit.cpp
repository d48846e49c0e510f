// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "toolkit/art/Art.h"

#include <functional>

namespace {

using TMask = std::function<bool(int x, int y)>;  // true where the image is opaque

// One row of the image list table. The list is held as a pointer to member and looked up through
// DM only when a test runs, so the table itself needs no DM. The mask gets a pixel's column and
// row and holds for each image of the list; it is empty for lists whose shape is tested
// separately, and calling an empty one would throw.
struct TListCase {
    const char *name;
    const TImageList TDM::*list;
    int width, height, count;
    TMask opaque;
};

bool Everywhere(int, int)
{
    return true;
}

// Film marks: only the first and last columns are clear.
bool FilmMark(int x, int)
{
    return x != 0 && x != 53;
}

// The 12 × 12 square inside the outermost ring, without its corner pixels.
bool RoundedSquare(int x, int y)
{
    // In the 14 × 14 image this leaves columns and rows 1 to 12 without four corner pixels: 144 -
    // 4 = 140 opaque pixels.
    const bool inSquare = x >= 1 && x <= 12 && y >= 1 && y <= 12;
    const bool corner = (x == 1 || x == 12) && (y == 1 || y == 12);
    return inSquare && !corner;
}

// A 32-column body without its two left corner pixels, then an arrow whose
// point (rows 6 and 7) is the last column.
bool PlatformTag(int x, int y)
{
    if (x < 32)
        return !(x == 0 && (y == 0 || y == 13));
    // The arrow loses one row at the top and one at the bottom with each column: x = 32 spans rows
    // 0 to 13, x = 35 rows 3 to 10, x = 38 rows 6 and 7.
    return y >= x - 32 && y <= 13 - (x - 32);
}

// The order matters: the rows with a mask come first, because ListsWithMasks takes them by
// position.
const TListCase Lists[] = {
    {"ImageCM", &TDM::ImageCM, 54, 15, 3, FilmMark},
    {"ImageChar", &TDM::ImageChar, 14, 14, 2, RoundedSquare},
    {"ImagePlathome", &TDM::ImagePlathome, 39, 14, 7, PlatformTag},
    {"ImageGenre", &TDM::ImageGenre, 31, 15, 14, Everywhere},
    {"ImageMediaPanel", &TDM::ImageMediaPanel, 342, 192, 1, Everywhere},
    {"ImageTitleLogo", &TDM::ImageTitleLogo, 258, 285, 1, Everywhere},
    {"ImageMiniLogo", &TDM::ImageMiniLogo, 142, 92, 1, Everywhere},
    {"ImageCreditLogo", &TDM::ImageCreditLogo, 142, 152, 1, Everywhere},
    // Their shapes have tests of their own below.
    {"ImagePlay", &TDM::ImagePlay, 60, 20, 12, nullptr},
    {"ImageSigil", &TDM::ImageSigil, 32, 32, 1, nullptr},
};
// Stops before the two rows with an empty mask. A new row with a mask belongs above them, and the
// 8 has to grow with it.
const auto ListsWithMasks = ::testing::ValuesIn(Lists, Lists + 8);

// GoogleTest finds this by the argument's namespace and prints the row's name in messages in place
// of its raw bytes.
void PrintTo(const TListCase &c, std::ostream *out)
{
    *out << c.name;
}

class DMTest : public ::testing::TestWithParam<TListCase> {
protected:
};

TEST_P(DMTest, ImageSizeAndCount)
{
    const TImageList &list = DM->*GetParam().list;
    EXPECT_EQ(list.Width(), GetParam().width);
    EXPECT_EQ(list.Height(), GetParam().height);
    EXPECT_EQ(list.Count(), GetParam().count);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Image(i).size(), QSize(GetParam().width, GetParam().height)) << i;
}

// A masked image is either fully opaque or fully clear at every pixel.
TEST_P(DMTest, PixelsAreOpaqueOrClear)
{
    const TImageList &list = DM->*GetParam().list;
    for (int i = 0; i < list.Count(); ++i) {
        const QImage image = list.Image(i);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // ASSERT rather than EXPECT, so that a wrong image reports its first bad pixel and
                // not thousands.
                ASSERT_TRUE(alpha == 0 || alpha == 255) << "image " << i << " at " << x << "," << y;
            }
    }
}

using DMMaskTest = DMTest;

// Checks both directions: a pixel the mask calls opaque must have alpha 255, and one outside it
// must not. That the others are fully clear, not half transparent, follows from
// PixelsAreOpaqueOrClear.
TEST_P(DMMaskTest, TransparentExactlyOutsideTheMask)
{
    const TImageList &list = DM->*GetParam().list;
    for (int i = 0; i < list.Count(); ++i) {
        const QImage image = list.Image(i);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)) == 255, GetParam().opaque(x, y))
                    << "image " << i << " at " << x << "," << y;
    }
}

TEST_P(DMTest, DrawPutsTheImageAtXYAndNothingOutsideTheList)
{
    const TImageList &list = DM->*GetParam().list;
    // The margin of 20 leaves room around the image at (5, 7), so a wrong offset or paint beyond
    // the image shows up. The two offsets differ, so swapped coordinates show as well.
    const QSize canvasSize(list.Width() + 20, list.Height() + 20);
    const QImage blank = Drawn(canvasSize, [](QPainter &) {});
    // The nearest indexes outside the list on either side; both must leave the canvas blank.
    for (const int index : {-1, list.Count()}) {
        const QImage outside = Drawn(canvasSize, [&](QPainter &canvas) { list.Draw(canvas, 5, 7, index); });
        EXPECT_EQ(outside, blank) << "index " << index;
    }
    const int last = list.Count() - 1;
    const QImage drawn = Drawn(canvasSize, [&](QPainter &canvas) { list.Draw(canvas, 5, 7, last); });
    const QImage expected = Drawn(canvasSize, [&](QPainter &canvas) { canvas.drawImage(5, 7, list.Image(last)); });
    EXPECT_EQ(drawn, expected);
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters, digits or underscores.
const auto ListName = [](const auto &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(ImageLists, DMTest, ::testing::ValuesIn(Lists), ListName);
// DMMaskTest is only another name for the same fixture; it gives the mask test a suite of its own
// that runs on fewer rows.
INSTANTIATE_TEST_SUITE_P(ImageLists, DMMaskTest, ListsWithMasks, ListName);

bool IsBlack(QRgb pixel)
{
    // The alpha test is needed because a clear pixel may have zero colour as well and would pass
    // for black.
    return qAlpha(pixel) == 255 && (pixel & 0xffffff) == 0;
}
bool IsOpaque(QRgb pixel)
{
    return qAlpha(pixel) == 255;
}

// Play tags: normal, hovered, pressed, pressed and hovered for CM, Demo, Graph.
TEST(PlayTags, ThePointedLeftEndAndTheCornersAreClear)
{
    for (int i = 0; i < 12; ++i) {
        const QImage image = DM->ImagePlay.Image(i);
        // Each group of four holds two images at rest, then two pressed: 2, 3, 6, 7, 10 and 11 are
        // the pressed ones.
        const bool pressed = i % 4 >= 2;
        for (const QPoint corner : {QPoint(0, 0), QPoint(0, 19), QPoint(59, 0), QPoint(1, 1), QPoint(1, 18)})
            EXPECT_FALSE(IsOpaque(image.pixel(corner))) << "image " << i << " at " << corner.x() << "," << corner.y();
        EXPECT_TRUE(IsOpaque(image.pixel(30, 10))) << i;
        EXPECT_TRUE(IsOpaque(image.pixel(59, 19))) << i;  // the shadow's corner, up or down
        if (pressed) {
            // The pressed tag has moved three pixels to the right, so column 2 is left clear over
            // the full height.
            for (int y = 0; y < 20; ++y)
                EXPECT_FALSE(IsOpaque(image.pixel(2, y))) << "image " << i << " row " << y;
        }
    }
}

TEST(PlayTags, PressedMovesTheTagThreePixelsIntoItsShadow)
{
    for (int base = 0; base < 12; base += 4) {
        // look 0 is the plain image and 1 the hovered one; adding 2 gives the pressed image of the
        // same look, so base 4 with look 1 compares images 5 and 7.
        for (const int look : {0, 1}) {
            const QImage up = DM->ImagePlay.Image(base + look);
            const QImage down = DM->ImagePlay.Image(base + look + 2);
            int tagPixels = 0;
            // The bounds keep the shifted point (x + 3, y + 3) inside the 60 × 20 image.
            for (int y = 0; y + 3 < 20; ++y)
                for (int x = 0; x + 3 < 60; ++x) {
                    const QRgb pixel = up.pixel(x, y);
                    // Black is left out because the shadow is black and does not move with the
                    // tag.
                    if (!IsOpaque(pixel) || IsBlack(pixel))
                        continue;  // not the tag
                    ++tagPixels;
                    ASSERT_EQ(down.pixel(x + 3, y + 3), pixel) << "image " << base + look << " at " << x << "," << y;
                }
            // Guards against a loop that skipped nearly everything: without its four-pixel shadow
            // the image is 56 × 16, and more than half of that, 448 pixels, must have been
            // compared.
            EXPECT_GT(tagPixels, 56 * 16 / 2);
            // The shadow: four pixels wide below and right at rest, one pressed.
            for (int x = 56; x < 60; ++x)
                EXPECT_TRUE(IsBlack(up.pixel(x, 10))) << x;
            EXPECT_FALSE(IsBlack(down.pixel(58, 10)));
            EXPECT_TRUE(IsBlack(down.pixel(59, 10)));
            EXPECT_TRUE(IsBlack(down.pixel(30, 19)));
            EXPECT_FALSE(IsBlack(down.pixel(30, 18)));
        }
    }
}

int RedLetterPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Counts strong red only, so that blended edge pixels of the letters don't matter;
            // hence the callers ask for none or for more than 20, not for an exact number.
            count += colour.alpha() == 255 && colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        }
    return count;
}

TEST(PlayTags, HoverTurnsTheLettersRedAndKeepsTheShape)
{
    for (int base = 0; base < 12; base += 4) {
        for (const int pressed : {0, 2}) {
            const QImage plain = DM->ImagePlay.Image(base + pressed);
            const QImage hovered = DM->ImagePlay.Image(base + pressed + 1);
            EXPECT_EQ(RedLetterPixels(plain), 0) << base + pressed;
            EXPECT_GT(RedLetterPixels(hovered), 20) << base + pressed + 1;
            // Alpha8 keeps only the opacity, so the change of letter colour drops out and the
            // shapes alone are compared.
            EXPECT_EQ(plain.convertToFormat(QImage::Format_Alpha8), hovered.convertToFormat(QImage::Format_Alpha8))
                << "a hover change swaps two images of one shape";
        }
    }
}

TEST(Sigil, ClearAroundTheLetters)
{
    const QImage sigil = DM->ImageSigil.Image(0);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            opaque += IsOpaque(sigil.pixel(x, y));
    // Between 256 and 768 of the 1024 pixels: neither an almost empty image nor a filled square
    // passes.
    EXPECT_GT(opaque, 32 * 32 / 4);
    EXPECT_LT(opaque, 32 * 32 * 3 / 4);
    for (const QPoint corner : {QPoint(0, 31), QPoint(31, 0)})
        EXPECT_FALSE(IsOpaque(sigil.pixel(corner)));
}

TEST(MiniLogo, LeftEightyColumnsStandOnTheStripYellow)
{
    const QImage logo = DM->ImageMiniLogo.Image(0);
    const QColor yellow(255, 214, 33);
    const QColor white(255, 255, 255);
    // Only the outermost rows and columns are checked, as the artwork lies between them. Columns 0
    // to 79 must be yellow and 80 to 141 white, without any blending at the border.
    for (int x = 0; x < 142; ++x)
        for (const int y : {0, 91})
            EXPECT_EQ(logo.pixelColor(x, y), x < 80 ? yellow : white) << x << "," << y;
    for (int y = 0; y < 92; ++y) {
        EXPECT_EQ(logo.pixelColor(0, y), yellow) << y;
        EXPECT_EQ(logo.pixelColor(141, y), white) << y;
    }
}

TEST(MediaPanel, DarkScreenExactlyAtColumns48To293AndRows4To187)
{
    const QImage panel = DM->ImageMediaPanel.Image(0);
    // A QRect made of two points includes both, so right() is 293 and bottom() 187, and the screen
    // measures 246 × 184.
    const QRect screen(QPoint(48, 4), QPoint(293, 187));
    const auto dark = [&](int x, int y) {
        const QColor colour = panel.pixelColor(x, y);
        // Blue may go higher than red and green, because the bluer scan lines belong to the dark
        // screen too.
        return colour.red() < 64 && colour.green() < 64 && colour.blue() < 128;
    };
    for (int y = screen.top(); y <= screen.bottom(); ++y)
        for (int x = screen.left(); x <= screen.right(); ++x)
            ASSERT_TRUE(dark(x, y)) << x << "," << y;
    // The lines just outside, rows 3 and 188 and columns 47 and 294, must have no dark pixel; this
    // fixes the edges exactly.
    for (int x = screen.left(); x <= screen.right(); ++x) {
        EXPECT_FALSE(dark(x, screen.top() - 1)) << x;
        EXPECT_FALSE(dark(x, screen.bottom() + 1)) << x;
    }
    for (int y = 0; y < panel.height(); ++y) {
        EXPECT_FALSE(dark(screen.left() - 1, y)) << y;
        EXPECT_FALSE(dark(screen.right() + 1, y)) << y;
    }
    // Scan lines: some rows of the screen are clearly bluer than the rest.
    int blueRows = 0;
    for (int y = screen.top(); y <= screen.bottom(); ++y) {
        const QColor middle = panel.pixelColor(screen.center().x(), y);
        blueRows += middle.blue() >= middle.red() + 48;
    }
    EXPECT_GT(blueRows, 20);
}

TEST(GenreBadges, TheLastImageIsTheGreenRomBadge)
{
    const auto greenness = [](const QImage &image) {
        const QColor middle = image.pixelColor(15, 1);  // inside the frame, above the letters
        // Positive only when green beats both other channels: (20, 120, 40) would give 120 - 40 =
        // 80, while a red or blue lead gives a negative number.
        return middle.green() - std::max(middle.red(), middle.blue());
    };
    EXPECT_GT(greenness(DM->ImageGenre.Image(13)), 40);
    for (int i = 0; i < 13; ++i)
        EXPECT_LT(greenness(DM->ImageGenre.Image(i)), 0) << i;
}

}  // namespace

// Art begun on a thread of its own is the art drawn in place, pixel for
// pixel, at the ratio it was begun for and at any other; a list that goes
// while its art is still being drawn waits for it.
TEST(ImageList, ArtDrawnAsideIsTheArtDrawnInPlace)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const TImageList inPlace(258, 285, DrawTitleLogo);
        const TImageList aside(258, 285, DrawTitleLogo);
        aside.DrawAside(ratio);
        // The image holds device pixels, 516 × 570 at ratio 2; with the ratio set below, the
        // painter still works in the logical 258 × 285.
        QImage drawnInPlace(258 * static_cast<int>(ratio), 285 * static_cast<int>(ratio),
                            QImage::Format_ARGB32_Premultiplied);
        QImage drawnAside = drawnInPlace;
        drawnInPlace.setDevicePixelRatio(ratio);
        drawnAside.setDevicePixelRatio(ratio);
        for (auto [list, image] : {std::pair{&inPlace, &drawnInPlace}, std::pair{&aside, &drawnAside}}) {
            // A new QImage has undefined contents, so without the fill the comparison could fail
            // on pixels that were not painted.
            image->fill(Qt::transparent);
            QPainter canvas(image);
            list->Draw(canvas, 0, 0, 0);
        }
        EXPECT_EQ(drawnAside, drawnInPlace);
        EXPECT_EQ(aside.Image(0), inPlace.Image(0));
    }
    const TImageList gone(258, 285, DrawTitleLogo);
    // The list is destroyed right after this call, most likely in the middle of the drawing. There
    // is nothing to compare; the test passes by getting through the destructor.
    gone.DrawAside(2);
}
