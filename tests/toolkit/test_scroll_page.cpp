// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "platform/ErrorReport.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/PointerCrossing.h"
#include "toolkit/ScrollPageUnit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <stdexcept>

namespace {

// Checks the scrolling page: how its extent follows the page height and the visible children, how
// the wheel moves its bars, what its background paints, and which controls under the pointer run
// its hooks. The fixture puts a counting page into a host that is already shown when a test
// begins, so children added later must be shown one by one. Scroll positions are compared with the
// bars' maximum, which depends on the extent, so a test sets the page height before it works out a
// position from the end.
const QColor Yellow(255, 214, 33);
const QColor White(255, 255, 255);

using TCountingPage = TCrossingCounter<TScrollPage>;

class ScrollPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = new TCountingPage(&host);
        host.ShowActive();
    }

    // A shown child of the page's content.
    QWidget *AddChild(const QRect &geometry)
    {
        auto *child = new QWidget(page->Content());
        child->setGeometry(geometry);
        // A child added to a parent that is already visible stays hidden until shown, and hidden
        // children do not count towards the extent.
        child->show();
        return child;
    }

    void Wheel(Qt::KeyboardModifiers modifiers, int delta)
    {
        const QPointF at(200, 100);
        // Only the vertical angle is filled in, also for the sideways cases: there the Shift
        // modifier must choose the bar, not the axis of the delta.
        QWheelEvent event(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        // Qt passes only spontaneous wheel events up from a child: send it
        // where a real one ends up.
        QCoreApplication::sendEvent(page->viewport(), &event);
    }

    THostWindow host;
    TCountingPage *page = nullptr;
};

TEST_F(ScrollPageTest, FillsItsParentWithASunkenEdgeAndEightPixelSteps)
{
    EXPECT_EQ(page->geometry(), host.rect());
    host.resize(500, 420);
    EXPECT_EQ(page->geometry(), QRect(0, 0, 500, 420));
    EXPECT_EQ(page->frameWidth(), 2);
    EXPECT_EQ(page->verticalScrollBar()->singleStep(), 8);
    EXPECT_EQ(page->horizontalScrollBar()->singleStep(), 8);
    EXPECT_TRUE(page->ShowMiniLogo);
}

TEST_F(ScrollPageTest, ExtentFollowsPageHeightAndVisibleChildren)
{
    QWidget *child = AddChild(QRect(100, 100, 50, 50));
    page->SetPageHeight(350);
    // The marker's lower edge is the page height: 342 + 8 = 350.
    EXPECT_EQ(page->ExtentMarker()->geometry(), QRect(0, 342, 8, 8));
    EXPECT_EQ(page->Content()->height(), 350);
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 350 - page->viewport()->height());

    child->move(100, 450);
    // The child now ends at 450 + 50 = 500, below the page height of 350, and the content grows by
    // the move alone, without another call to SetPageHeight.
    EXPECT_EQ(page->Content()->height(), 500);
    EXPECT_EQ(page->verticalScrollBar()->maximum(), 500 - page->viewport()->height());

    child->hide();
    // A hidden child no longer counts, so the page height of 350 decides again.
    EXPECT_EQ(page->Content()->height(), 350);

    child->setGeometry(0, 0, 1000, 10);
    child->show();
    EXPECT_EQ(page->Content()->width(), 1000);
    EXPECT_EQ(page->horizontalScrollBar()->maximum(), 1000 - page->viewport()->width());

    delete child;
    // With the wide child gone and a height below the window's, nothing asks for more room than
    // the viewport has.
    page->SetPageHeight(100);
    // Never smaller than what shows; no bars then.
    EXPECT_EQ(page->Content()->size(), page->viewport()->size());
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
    EXPECT_EQ(page->BackBox()->geometry(), page->Content()->rect());
}

TEST_F(ScrollPageTest, BackgroundCoversTheWholeScrollableArea)
{
    page->SetPageHeight(800);
    EXPECT_EQ(page->BackBox()->geometry(), QRect(QPoint(0, 0), QSize(page->viewport()->width(), 800)));
}

// Positions count from the start of the bar, or back from its end.
struct BarPosition {
    int value;
    bool fromEnd = false;
    // Depends on the bar's present maximum, so it holds only once the page height and the wide
    // child are in place. With a maximum of 700, {24, true} means 676.
    int On(const QScrollBar *bar) const { return fromEnd ? bar->maximum() - value : value; }
};

struct WheelCase {
    const char *name;
    bool wide;  // a child reaches x 1000
    BarPosition start;
    Qt::KeyboardModifiers modifiers;
    int delta;
    BarPosition expected;
};

// A line is the bar's single step of 8, so toward adds 16 and away takes off 24: 40 becomes 16,
// while 20 would become -4 and is held at 0. A page no wider than its window has a horizontal
// maximum of 0, so Shift moves nothing there.
const WheelCase WheelCases[] = {
    {"away at the top stays", false, {0}, Qt::NoModifier, 120, {0}},
    {"toward from the top moves two lines", false, {0}, Qt::NoModifier, -120, {16}},
    {"a zero delta counts as toward", false, {0}, Qt::NoModifier, 0, {16}},
    {"away moves three lines", false, {40}, Qt::NoModifier, 120, {16}},
    {"away near the top is clamped", false, {20}, Qt::NoModifier, 120, {0}},
    {"toward at the bottom stays", false, {0, true}, Qt::NoModifier, -120, {0, true}},
    {"away from the bottom", false, {0, true}, Qt::NoModifier, 120, {24, true}},
    {"shift on a page no wider than its window", false, {0}, Qt::ShiftModifier, -120, {0}},
    {"shift scrolls sideways", true, {0}, Qt::ShiftModifier, -120, {16}},
    {"shift away from the right end", true, {0, true}, Qt::ShiftModifier | Qt::ControlModifier, 120, {24, true}},
};

TEST_F(ScrollPageTest, WheelScrollsThreeLinesBackTwoLinesOnClamped)
{
    for (const WheelCase &c : WheelCases) {
        SCOPED_TRACE(c.name);
        // Deleted at the end of each round, so that a wide case does not leave the next one with a
        // page 1000 wide.
        std::unique_ptr<QWidget> child(c.wide ? AddChild(QRect(0, 0, 1000, 10)) : nullptr);
        page->SetPageHeight(1000);
        // Shift alone decides, whatever else is held: the last case adds Control and still scrolls
        // sideways.
        const bool sideways = c.modifiers.testFlag(Qt::ShiftModifier);
        QScrollBar *bar = sideways ? page->horizontalScrollBar() : page->verticalScrollBar();
        QScrollBar *other = sideways ? page->verticalScrollBar() : page->horizontalScrollBar();
        bar->setValue(c.start.On(bar));
        // The page is shared by all the cases, so the other bar is put back to a known place
        // before the check that the wheel left it alone.
        other->setValue(0);

        Wheel(c.modifiers, c.delta);

        EXPECT_EQ(bar->value(), c.expected.On(bar));
        EXPECT_EQ(other->value(), 0);
    }
}

TEST_F(ScrollPageTest, WheelScrollOnlyLooksAtTheSign)
{
    page->SetPageHeight(1000);
    page->WheelScroll(Qt::NoModifier, -1);
    EXPECT_EQ(page->verticalScrollBar()->value(), 16);
    // Eight times the usual 120, yet again only two lines: 16 + 16 = 32. The single unit back
    // below takes off the full three lines, 32 - 24 = 8.
    page->WheelScroll(Qt::NoModifier, -960);
    EXPECT_EQ(page->verticalScrollBar()->value(), 32);
    page->WheelScroll(Qt::NoModifier, 1);
    EXPECT_EQ(page->verticalScrollBar()->value(), 8);
}

// A page whose scrolling fails, as the list page's can when it reaches the
// catalog: the wheel handler reports it and nothing leaves into Qt.
class TFailingScrollPage : public TScrollPage {
public:
    using TScrollPage::TScrollPage;
    using TScrollPage::wheelEvent;
    // Fails before it touches a bar, whatever the modifiers and the delta, so the test sees only
    // how the caller deals with the exception.
    void WheelScroll(Qt::KeyboardModifiers, int) override { throw std::runtime_error("the rows could not be read"); }
};

TEST_F(ScrollPageTest, AWheelScrollThatThrowsIsReportedByTheHandler)
{
    QStringList reported;
    SetErrorReportSink([&](const QString &message) { reported << message; });
    TFailingScrollPage failing(&host);
    const QPointF at(10, 10);
    QWheelEvent event(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_NO_THROW(failing.wheelEvent(&event));
    // An ignored wheel event would travel on to the parent widget, so the handler has to keep it
    // accepted even when the scrolling fails.
    EXPECT_TRUE(event.isAccepted());
    // The sink refers to the local list, so it goes before the list does.
    SetErrorReportSink({});
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("the rows could not be read"))) << reported[0].toStdString();
}

TEST_F(ScrollPageTest, PaintsStripWhiteAndMiniLogo)
{
    page->SetPageHeight(600);
    const QImage back = Grab(page->BackBox());
    // Rows well down the page as far as its last one, 599. The columns 79 and 80 pin the edge
    // between the strip and the white.
    for (int y : {100, 300, 599}) {
        EXPECT_EQ(Pixel(back, 0, y), Yellow);
        EXPECT_EQ(Pixel(back, 79, y), Yellow);
        EXPECT_EQ(Pixel(back, 80, y), White);
        EXPECT_EQ(Pixel(back, back.width() - 1, y), White);
    }
    const QImage logo = DM->ImageMiniLogo.Image(0).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.copy(0, 0, logo.width(), logo.height()), logo);
}

TEST_F(ScrollPageTest, WithoutTheLogoOnlyStripAndWhite)
{
    page->ShowMiniLogo = false;
    const QImage back = Grab(page->BackBox());
    // The count must equal the area, so one stray pixel in the strip fails the test.
    EXPECT_EQ(CountColour(back.copy(0, 0, 80, back.height()), Yellow), 80 * back.height());
    EXPECT_EQ(CountColour(back.copy(80, 0, back.width() - 80, back.height()), White),
              (back.width() - 80) * back.height());
}

TEST_F(ScrollPageTest, PageNarrowerThanTheStripIsAllYellow)
{
    host.resize(60, 300);
    page->ShowMiniLogo = false;
    const QImage back = Grab(page->BackBox());
    // Guards the premise: 60 less an edge of 2 on both sides leaves at most 56. Were the page
    // wider than the strip, the check below would be testing something else.
    ASSERT_LT(back.width(), 80);
    EXPECT_EQ(CountColour(back, Yellow), back.width() * back.height());
}

// The pointer walks over the page; the hooks follow the control under it.
TEST_F(ScrollPageTest, PointerHooksFollowBackgroundAndPlainControlsOnly)
{
    auto *panel = new TExPanel(page->Content());
    panel->setGeometry(100, 20, 150, 100);
    auto *label = new TExLabel(page->Content());
    label->SetCaption(QStringLiteral("次へ"));
    label->move(100, 150);
    auto *edit = new QLineEdit(page->Content());
    edit->setGeometry(100, 200, 100, 20);
    auto *button = new QPushButton(page->Content());
    button->setGeometry(200, 200, 80, 20);
    for (QWidget *w : std::initializer_list<QWidget *>{panel, label, edit, button})
        w->show();

    struct Step {
        const char *name;
        QPoint at;  // content coordinates
        int enters;
        int leaves;
        bool labelHover;
    };
    // The move goes to the host's window and not to a widget, so Qt itself works out which widget
    // is left and which is entered. That is why content coordinates are mapped to the host first.
    auto moveTo = [&](QPoint at) { QTest::mouseMove(host.windowHandle(), page->Content()->mapTo(&host, at)); };
    moveTo({20, 270});
    // The first move brings the pointer to a known place on the background, and the notices it
    // caused are then dropped from the counts.
    page->Enters = page->Leaves = 0;
    // The counts add up from step to step. Reaching the label adds a leave but no enter, since the
    // label shows its own hover; going from there back to the background adds only an enter, which
    // makes both 2 again.
    const Step steps[] = {
        {"on the background", {20, 250}, 0, 0, false},
        {"onto a panel: one notice, not one per nested widget", {120, 40}, 1, 1, false},
        {"within the panel", {130, 60}, 1, 1, false},
        {"onto a hover label: only the leave", label->geometry().center(), 1, 2, true},
        {"back to the background", {20, 250}, 2, 2, false},
        {"onto an edit box", {150, 210}, 3, 3, false},
        {"straight onto a button: leave, then enter", {250, 210}, 4, 4, false},
        {"onto the background again", {20, 280}, 5, 5, false},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        moveTo(step.at);
        EXPECT_EQ(page->Enters, step.enters);
        EXPECT_EQ(page->Leaves, step.leaves);
        EXPECT_EQ(label->Hover(), step.labelHover);
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (step.labelHover) {
            // Fatal, as the shape is read through this pointer next.
            ASSERT_NE(cursor, nullptr);
            EXPECT_EQ(cursor->shape(), Qt::PointingHandCursor);
        } else {
            EXPECT_EQ(cursor, nullptr);
        }
    }
}

// Notices sent straight to the background, as other widgets' tests send them.
TEST_F(ScrollPageTest, NoticesSentToTheBackgroundRunTheHooks)
{
    QEvent leave(QEvent::Leave);
    // Ends a hover that the real pointer may have begun when the window appeared, so that the
    // counts start from a page with nothing under the pointer.
    QCoreApplication::sendEvent(page->BackBox(), &leave);
    QCoreApplication::sendEvent(page->ExtentMarker(), &leave);
    page->Enters = page->Leaves = 0;

    SendPointerEnter(page->BackBox(), QPointF(100, 100));
    EXPECT_EQ(page->Enters, 1);
    QCoreApplication::sendEvent(page->BackBox(), &leave);
    EXPECT_EQ(page->Leaves, 1);
    // A leave of a control the pointer is not over says nothing.
    QCoreApplication::sendEvent(page->BackBox(), &leave);
    EXPECT_EQ(page->Leaves, 1);
}

}  // namespace
