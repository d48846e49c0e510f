// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/support/ScreenCursorShape.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PointerCrossing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>

#include <stdexcept>

namespace {

// Checks the hover label and the framed image on a shown host window: how each sizes itself, what
// it paints at rest and under the pointer, and when the label raises its click. Pointer notices
// and mouse events drive the controls, and the tests then compare grabbed pixels, hook counters
// and the override cursor. The label fixture shows a fresh label before each test body and clears
// the override cursors afterwards, since these belong to the application and not to the label.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);
const QColor Gray(128, 128, 128);

class TCountingLabel : public TCrossingCounter<TExLabel> {
public:
    using TCrossingCounter::TCrossingCounter;
    using TExLabel::mousePressEvent;
    using TExLabel::mouseReleaseEvent;
    // Counts first and then hands on to the label's own hook, so whatever the label does on a
    // hover change still takes place.
    void HoverChanged() override
    {
        ++Changes;
        TExLabel::HoverChanged();
    }
    // Goes up when the hover state changes, unlike Enters, which also counts a repeated enter: two
    // enters in a row give 1 here and 2 there.
    int Changes = 0;
};

class ExLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        label = new TCountingLabel(&host);
        label->SetFontSize(10);
        label->SetCaption(QStringLiteral("再検索"));
        label->move(20, 20);
        host.ShowActive();
    }

    void TearDown() override
    {
        // Override cursors form a stack, so a single restore could just uncover another. A test
        // that ends while hovered, as the image label's does, would otherwise pass its cursor on
        // to the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    THostWindow host;
    TCountingLabel *label = nullptr;
};

TEST_F(ExLabelTest, IsAsWideAsItsCaptionAndOnePixelTaller)
{
    QFont font = WindowFont();
    SetFontSize(font, 10);
    const QFontMetrics metrics(font);
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance(QStringLiteral("再検索")), metrics.height() + 1));
    EXPECT_EQ(label->pos(), QPoint(20, 20));

    // A carriage return breaks the line like a line feed.
    auto twoLines = [](const QFont &labelFont) {
        // The empty rectangle sets no limit, so this is the natural size of the two lines. The
        // reference breaks with a line feed and the caption with a carriage return; equal sizes
        // show that both count alike.
        return QFontMetrics(labelFont).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                                                    QStringLiteral("次へ\n前のタイトルへ"));
    };
    label->SetCaption(QStringLiteral("次へ\r前のタイトルへ"));
    // The wider line decides the width: seven characters against two.
    EXPECT_EQ(label->width(), metrics.horizontalAdvance(QStringLiteral("前のタイトルへ")));
    EXPECT_EQ(label->height(), twoLines(font).height() + 1);
    EXPECT_GT(label->height(), 2 * metrics.height());

    // A font change sizes it again.
    label->SetFontSize(16);
    EXPECT_EQ(label->size(), twoLines(label->font()).size() + QSize(0, 1));
}

TEST_F(ExLabelTest, CaptionIsBlackWithGrayShadowAndRedWhileHovered)
{
    const QImage resting = Grab(label);
    EXPECT_GT(CountColour(resting, Black), 0);
    EXPECT_GT(CountColour(resting, Gray), 0);
    EXPECT_EQ(CountColour(resting, Red), 0);
    // The bottom row is left for the underline.
    EXPECT_EQ(CountColour(resting.copy(0, label->height() - 1, label->width(), 1), QColor(Qt::white)), label->width());

    SendPointerEnter(label);
    const QImage hovered = Grab(label);
    EXPECT_EQ(CountColour(hovered, Black), 0);
    // Row height - 1 is the last one. A count equal to the width means the underline runs from
    // edge to edge without a gap.
    EXPECT_EQ(CountColour(hovered.copy(0, label->height() - 1, label->width(), 1), Red), label->width());
    EXPECT_GT(CountColour(hovered.copy(0, 0, label->width(), label->height() - 1), Red), 0);
    EXPECT_EQ(ScreenCursorShape(), Qt::PointingHandCursor);

    SendPointerLeave(label);
    EXPECT_EQ(Grab(label), resting);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ExLabelTest, SecondEnterWithoutLeaveOnlyRunsTheHook)
{
    SendPointerEnter(label);
    SendPointerEnter(label);
    EXPECT_TRUE(label->Hover());
    // The second enter finds the label already hovered, so the change hook stays at 1 while the
    // notice hook below reaches 2.
    EXPECT_EQ(label->Changes, 1);
    EXPECT_EQ(label->Enters, 2);
    SendPointerLeave(label);
    EXPECT_EQ(label->Changes, 2);
    EXPECT_EQ(label->Leaves, 1);
}

TEST_F(ExLabelTest, DisablingHoverWhileHoveredTurnsBlackButClicksStillCount)
{
    int clicks = 0;
    label->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, label);
        ++clicks;
    };
    SendPointerEnter(label);
    label->SetHoverEnabled(false);
    EXPECT_FALSE(label->Hover());
    // One change for the enter and one for switching hover off, which ends the hover without a
    // leave.
    EXPECT_EQ(label->Changes, 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CountColour(Grab(label), Red), 0);

    // Disabled: notices change nothing and run no hook.
    SendPointerLeave(label);
    SendPointerEnter(label);
    EXPECT_FALSE(label->Hover());
    // Still the 1 from before the switch: the leave and the enter sent while disabled added
    // nothing.
    EXPECT_EQ(label->Enters, 1);
    EXPECT_EQ(label->Leaves, 0);

    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);

    // Enabled again: not hovered until the pointer enters anew.
    label->SetHoverEnabled(true);
    EXPECT_FALSE(label->Hover());
    SendPointerEnter(label);
    EXPECT_TRUE(label->Hover());
}

TEST_F(ExLabelTest, ClickNeedsPressAndReleaseOverTheLabel)
{
    int clicks = 0;
    label->OnClick = [&](QObject *) { ++clicks; };
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Five pixels past the right edge. The test addresses the label directly, so the release still
    // arrives and the label has to judge the position itself.
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(label->width() + 5, 2));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(clicks, 1);
}

// A click handler that fails (the media panel's open) is reported by the
// control itself: the exception never returns into Qt's event delivery,
// which is built without exception support and would skip its cleanup.
TEST_F(ExLabelTest, AClickHandlerThatThrowsIsReportedByTheControl)
{
    QStringList reported;
    // The sink holds a reference to a local list, so it must be taken out again before the test
    // returns.
    SetErrorReportSink([&](const QString &message) { reported << message; });
    label->OnClick = [](QObject *) {
        throw TUserError(TMessage::MediaMissing, {QStringLiteral("avi/OP.AVI")}, "not found");
    };
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The button state is the one after the event: left is held after the press, none after the
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    label->mousePressEvent(&press);
    // Called without Qt's event delivery in between, so an exception that left the handler would
    // show up here.
    EXPECT_NO_THROW(label->mouseReleaseEvent(&release));
    SetErrorReportSink({});
    EXPECT_EQ(reported, QStringList{QStringLiteral("再生するファイル「avi/OP.AVI」が見つかりません。\nnot found")});
}

TEST_F(ExLabelTest, ImageLabelShowsOneImageOfItsList)
{
    label->SetImageList(&DM->ImageGenre);
    EXPECT_EQ(label->size(), QSize(31, 15));
    label->SetImageIndex(3);
    // QImage compares formats as well as pixels, hence the conversion before the comparison.
    EXPECT_EQ(Grab(label), DM->ImageGenre.Image(3).convertToFormat(QImage::Format_RGB32));
    SendPointerEnter(label);
    EXPECT_EQ(Grab(label), DM->ImageGenre.Image(3).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(ScreenCursorShape(), Qt::PointingHandCursor);
}

TEST(ExImage, TakesTheBitmapsSizeAndGainsABlueFrameWhenHovered)
{
    THostWindow host;
    // Declared after host, so it is destroyed first and takes itself out of the host's children;
    // the other way round, host would delete an object on the stack.
    TExImage image(&host);
    EXPECT_EQ(image.size(), QSize(65, 17));
    QImage bitmap(10, 8, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 128, 0));
    image.SetBitmap(bitmap);
    EXPECT_EQ(image.size(), QSize(10, 8));
    host.ShowActive();
    EXPECT_EQ(Grab(&image), bitmap);

    SendPointerEnter(&image);
    const QImage framed = Grab(&image);
    // Two rows of 10 and two columns of 8 count the four corners twice: 20 + 16 - 4 = 32. The
    // pixel at 1, 1 below shows that the frame is one pixel thick.
    EXPECT_EQ(CountColour(framed, Blue), 2 * 10 + 2 * 8 - 4);
    EXPECT_EQ(Pixel(framed, 0, 0), Blue);
    EXPECT_EQ(Pixel(framed, 9, 7), Blue);
    EXPECT_EQ(Pixel(framed, 1, 1), QColor(0, 128, 0));
    SendPointerLeave(&image);

    image.SetBitmap(QImage());
    EXPECT_EQ(image.size(), QSize(0, 0));
}

}  // namespace
