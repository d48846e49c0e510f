// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/TitlePageUnit.h"

#include "tests/support/PageTestSupport.h"
#include "toolkit/ExLabelUnit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds a page shown inside a 700 by 300 host. The host is declared before the page because the
// page's initializer takes its address, and members are initialized in the order of their
// declaration.
class TitlePageTest : public ::testing::Test {
protected:
    TPageHost host{QSize(700, 300)};
    TTitlePage *page = Shown(new TTitlePage(&host));
};

// One page width and the x at which the panel must then stand. The 80-pixel strip and the
// 480-pixel panel leave the rest to be halved: 640 - 80 - 480 = 80, so the panel stands at 80 + 40
// = 120. In a page too narrow the rest is negative and the panel moves over the strip.
struct TCentring {
    int pageWidth;
    int panelLeft;
};

class TitlePageCentringTest : public TitlePageTest, public ::testing::WithParamInterface<TCentring> {};

TEST_P(TitlePageCentringTest, PanelIsCentredRightOfTheStrip)
{
    host.resize(GetParam().pageWidth, 300);
    // The resize must have reached the page first, or the panel would be judged against a width it
    // was never laid out for.
    ASSERT_EQ(page->width(), GetParam().pageWidth);
    EXPECT_EQ(page->Panel()->x(), GetParam().panelLeft);
    EXPECT_EQ(page->Panel()->y(), 30);
}

// The halving truncates toward zero: 499 gives 50, not 49.
INSTANTIATE_TEST_SUITE_P(Widths, TitlePageCentringTest,
                         ::testing::Values(TCentring{590, 95}, TCentring{640, 120}, TCentring{500, 50},
                                           TCentring{499, 50}, TCentring{498, 49}, TCentring{781, 190}));

TEST_F(TitlePageTest, PanelAndLabelStandWhereThePageBuiltThem)
{
    EXPECT_EQ(page->Panel()->size(), QSize(480, 285));
    EXPECT_EQ(page->StartLabel->parentWidget(), page->Panel());
    EXPECT_EQ(page->StartLabel->pos(), QPoint(280, 240));
    // The carriage return breaks the caption into two lines.
    const QFontMetrics metrics(SizedFont(12));
    EXPECT_GE(page->StartLabel->height(), 2 * metrics.height() + 1);
    // The page reaches down to y 350, below its 300-pixel window.
    EXPECT_EQ(page->Content()->height(), 350);
}

TEST_F(TitlePageTest, StartLabelRaisesOnStartSearchWhenAssigned)
{
    QTest::mouseClick(page->StartLabel, Qt::LeftButton);  // unassigned: nothing

    QObject *sender = nullptr;
    int raised = 0;
    // Assigned after the first click, so the count of 1 belongs to the second click alone. The
    // sender must be the page, not the label that was clicked.
    page->OnStartSearch = [&](QObject *from) {
        sender = from;
        ++raised;
    };
    QTest::mouseClick(page->StartLabel, Qt::LeftButton);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(sender, page);
}

TEST_F(TitlePageTest, PanelShowsTheLogoAndTheCentredTitleAndReading)
{
    const QImage panel = Grab(page->Panel());
    const QImage logo = DM->ImageTitleLogo.Image(0);
    EXPECT_TRUE(ShowsImage(panel, 0, 0, logo));

    const QString title = QStringLiteral("Sorvanto大百科");
    const QString reading = QStringLiteral("(そるばんとだいひゃっか)");
    const struct {
        QString text;
        int top;
        int points;
    } lines[] = {{title, 70, 12}, {reading, 90, 8}};
    for (const auto &line : lines) {
        const QFontMetrics metrics(SizedFont(line.points));
        // 340 is the x, in panel coordinates, on which both lines are centred; half of the
        // measured advance leads back to the first glyph.
        const int left = 340 - metrics.horizontalAdvance(line.text) / 2;
        // The band starts right of the logo, so that the logo's own pixels are not taken for ink.
        const QRect band(logo.width(), line.top, panel.width() - logo.width(), metrics.height());
        const QRect ink = InkBounds(panel, band, NotWhite);
        // Stops here when nothing was drawn, since the edges of an empty rectangle would say
        // nothing about the text.
        ASSERT_FALSE(ink.isEmpty()) << line.text.toStdString();
        // Glyphs start at most a few pixels inside their advance; the shadow
        // reaches one pixel past it.
        EXPECT_GE(ink.left(), left) << line.text.toStdString();
        EXPECT_LE(ink.left(), left + 3) << line.text.toStdString();
        EXPECT_LE(ink.right(), left + metrics.horizontalAdvance(line.text) + 1) << line.text.toStdString();
        EXPECT_GE(ink.top(), line.top);
        EXPECT_LE(ink.bottom(), line.top + metrics.height());
    }
}

// With the page 700 wide the panel starts at x 150, so the grabbed area has 80 columns of strip
// and 70 of white. A small logo drawn there would break the colour of some pixel.
TEST_F(TitlePageTest, BackgroundHasTheStripButNoSmallLogo)
{
    // Above the panel (Top 30) the page shows only its background.
    const QImage top = Grab(page->Content(), QRect(0, 0, page->Panel()->x(), 30));
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            ASSERT_EQ(top.pixelColor(x, y), x < 80 ? QColor(255, 214, 33) : QColor(Qt::white))
                << "at (" << x << ", " << y << ")";
}

}  // namespace
