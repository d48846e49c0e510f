// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The package page's covers in the cover viewer, and the viewer itself.

#include "pages/BMPPageUnit.h"
#include "pages/CoverViewerUnit.h"
#include "pages/PageAccessibility.h"
#include "platform/ScreenCursor.h"
#include "tests/support/ScreenCursorShape.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"

#include "tests/support/PageDisc.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A picture with a left and a right half of different colours.
QImage TwoHalves(QSize size)
{
    // For an odd width the spare column goes to the right half: 5 pixels give 2 red and 3 blue.
    // The painter is a temporary that ends with its statement, so it has let go of the picture
    // before the return.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
}

// Qt counts 120 units to a wheel notch; positive notches turn away from the user. The event goes
// straight to the widget, so its effect can be checked as soon as this returns.
void WheelOver(QWidget *widget, int notches, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// No button is held and the real pointer stays where it is; only the widget is told of a move.
void MoveOver(QWidget *widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Each test starts from a fitted picture of 600x900 in an active window of 400x300. Shortcuts and
// focus need the window active, so the set-up waits for that, and a fatal failure there keeps the
// test body from running.
class CoverViewerTest : public ::testing::Test {
protected:
    // As at start: readers' interfaces before any window.
    static void SetUpTestSuite() { InstallAccessibility(); }

    void SetUp() override
    {
        viewer.ShowCover(TwoHalves({600, 900}), QStringLiteral("名前 - 背表紙"));
        viewer.resize(400, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        viewer.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    }

    TCoverViewer viewer{nullptr};
};

}  // namespace

TEST_F(CoverViewerTest, FitsThePictureIntoTheWindowAndFollowsItsSize)
{
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("名前 - 背表紙"));
    EXPECT_TRUE(viewer.Fitted());
    // The smaller ratio decides: 400 / 600 is 0.67 and 300 / 900 is 1/3, so the picture becomes
    // 200x300, with (400 - 200) / 2 = 100 pixels free at either side.
    EXPECT_EQ(viewer.PictureRect(), QRect(100, 0, 200, 300));
    const QImage face = viewer.grab().toImage();
    EXPECT_EQ(face.pixelColor(150, 150), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(250, 150), QColor(Qt::blue));
    EXPECT_EQ(face.pixelColor(50, 150), QColor(64, 64, 64));

    viewer.resize(1200, 600);
    // Lets events still queued by the resize arrive before the new place is read. Here the ratios
    // are 2 and 2/3, so the picture is 400x600 and starts at x 400.
    QApplication::processEvents();
    EXPECT_EQ(viewer.PictureRect(), QRect(400, 0, 400, 600));  // fitted also enlarges
}

TEST_F(CoverViewerTest, ShortcutsZoomShowOneToOneRefitAndClose)
{
    // The steps build on each other, so their order matters. A zoom step multiplies or divides by
    // 1.25: 1.0, 1.25, 1.5625 and back to 1.25. F returns to the fitted 1/3, whatever the zoom
    // was.
    struct TStep {
        QKeyCombination Key;
        double Scale;
        bool Fitted;
    } const steps[] = {
        {Qt::Key_1, 1.0, false},
        {Qt::CTRL | Qt::Key_Plus, 1.25, false},
        {Qt::CTRL | Qt::Key_Equal, 1.5625, false},
        {Qt::CTRL | Qt::Key_Minus, 1.25, false},
        {Qt::Key_F, 1.0 / 3, true},
        {Qt::CTRL | Qt::Key_0, 1.0, false},
    };
    for (const TStep &step : steps) {
        QTest::keyClick(&viewer, step.Key.key(), step.Key.keyboardModifiers());
        EXPECT_DOUBLE_EQ(viewer.Scale(), step.Scale) << QKeySequence(step.Key).toString().toStdString();
        EXPECT_EQ(viewer.Fitted(), step.Fitted) << QKeySequence(step.Key).toString().toStdString();
    }
    EXPECT_EQ(viewer.PictureRect().size(), QSize(600, 900));

    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(CoverViewerTest, CtrlWheelZoomsAndThePlainWheelScrolls)
{
    // At its actual size the picture is larger than the window, which leaves the plain wheel
    // something to scroll.
    viewer.ShowActualSize();
    // Over the area around the picture: Qt passes a wheel that the picture
    // leaves on to it only when it comes from the device.
    QWidget *picture = viewer.childAt(viewer.rect().center());
    ASSERT_NE(picture, nullptr);
    QWidget *area = picture->parentWidget();
    WheelOver(area, 1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 1.25);
    WheelOver(area, -2, Qt::ControlModifier);
    // Two notches back divide twice: 1.25 / 1.25 / 1.25 = 0.8. The picture is then 480x720, still
    // larger than the window.
    EXPECT_DOUBLE_EQ(viewer.Scale(), 0.8);

    const int top = viewer.PictureRect().top();
    WheelOver(area, -1, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 0.8);
    EXPECT_LT(viewer.PictureRect().top(), top);
}

TEST_F(CoverViewerTest, ZoomKeepsTheMiddleOfTheWindowOnTheSamePointOfThePicture)
{
    viewer.ShowActualSize();
    const QPoint middle = viewer.rect().center();
    // Tells where the window's middle lies as a fraction of the picture, which can be compared
    // across zoom steps because it does not depend on the scale.
    const auto pictureAt = [&] {
        const QRect shown = viewer.PictureRect();
        return QPointF(double(middle.x() - shown.left()) / shown.width(),
                       double(middle.y() - shown.top()) / shown.height());
    };
    const QPointF before = pictureAt();
    viewer.ZoomIn();
    viewer.ZoomIn();
    // The tolerance leaves room for places rounded to whole pixels; after two steps the picture is
    // about 937 pixels wide, so one pixel is about 0.001.
    EXPECT_NEAR(pictureAt().x(), before.x(), 0.01);
    EXPECT_NEAR(pictureAt().y(), before.y(), 0.01);
}

TEST_F(CoverViewerTest, DoubleClickSwitchesBetweenFittedAndOneToOne)
{
    QWidget *picture = viewer.childAt(viewer.PictureRect().center());
    ASSERT_NE(picture, nullptr);
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_FALSE(viewer.Fitted());
    EXPECT_DOUBLE_EQ(viewer.Scale(), 1.0);
    // The widget is looked up again at the window's middle, since the enlarged picture reaches
    // beyond the window and its own middle need not be in view.
    QTest::mouseDClick(viewer.childAt(viewer.rect().center()), Qt::LeftButton);
    EXPECT_TRUE(viewer.Fitted());
}

TEST_F(CoverViewerTest, ContextMenuOffersEveryActionWithItsShortcut)
{
    // With this policy Qt builds the menu from the widget's actions in their order, so the list
    // below is the menu from top to bottom.
    EXPECT_EQ(viewer.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList offered;
    // shortcut() gives only an action's primary key. Ctrl+= and Ctrl+0 work as well, as the
    // shortcut test shows, but don't appear here.
    for (const QAction *action : viewer.actions())
        offered << action->text() + QLatin1Char('\t') + action->shortcut().toString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ウィンドウに合わせる\tF"), QStringLiteral("実寸で表示\t1"),
                                    QStringLiteral("拡大\tCtrl++"), QStringLiteral("縮小\tCtrl+-"),
                                    QStringLiteral("閉じる\tEsc")}));
}

// The picture holds the focus, named after the title and cover, its zoom
// as a value in percent that a reader can read, set, raise and lower.
TEST_F(CoverViewerTest, ReadersFindThePictureByItsTitleWithItsZoom)
{
    EXPECT_EQ(QApplication::focusWidget(), viewer.View());
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&viewer);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("名前 - 背表紙"));

    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(viewer.View());
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("名前 - 背表紙"));
    QAccessibleValueInterface *zoom = picture->valueInterface();
    ASSERT_NE(zoom, nullptr);
    // The value is the scale times 100 and is not rounded; only the spoken text rounds it to 33%.
    // The limits of 6.25 and 1600 are scales of 1/16 and 16.
    EXPECT_DOUBLE_EQ(zoom->currentValue().toDouble(), 100.0 / 3);
    EXPECT_EQ(picture->text(QAccessible::Value), QStringLiteral("ウィンドウに合わせる（33%）"));
    EXPECT_DOUBLE_EQ(zoom->minimumValue().toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(zoom->maximumValue().toDouble(), 1600);

    // Setting a value leaves the fitted state, just as zooming by key does, so the text afterwards
    // is the bare percentage.
    zoom->setCurrentValue(100);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 1.0);
    EXPECT_FALSE(viewer.Fitted());
    picture->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(picture->text(QAccessible::Value), QStringLiteral("125%"));
    picture->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(zoom->currentValue().toDouble(), 100);
    // This asks for a scale of 1000; a value out of range is cut to the limit, not refused.
    zoom->setCurrentValue(100000);
    EXPECT_DOUBLE_EQ(viewer.Scale(), TCoverViewer::MaxScale);
}

// The focused picture shows the focus mark on its edge only while the
// keyboard is in use.
TEST_F(CoverViewerTest, FocusedPictureIsMarkedForTheKeyboard)
{
    const QRect shown = viewer.PictureRect();
    const QImage mouse = viewer.grab().toImage();
    // The same pixel is checked again below: it is the picture's red without the mark and white
    // with it, so the change can only come from the mark.
    EXPECT_EQ(mouse.pixelColor(shown.left(), shown.top() + 1), QColor(Qt::red));
    ShowFocusCues(true);
    const QImage keyboard = viewer.grab().toImage();
    EXPECT_EQ(keyboard.pixelColor(shown.left(), shown.top()), QColor(Qt::black));
    EXPECT_EQ(keyboard.pixelColor(shown.left(), shown.top() + 1), QColor(Qt::white));
    // One pixel is taken off each side, which is the whole width of the mark; everything inside
    // has to stay as it was.
    EXPECT_EQ(keyboard.copy(shown.adjusted(1, 1, -1, -1)), mouse.copy(shown.adjusted(1, 1, -1, -1)));
}

namespace {

// The package page with a front cover wider than the panel and a back cover.
class CoverLinksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallAccessibility(); }

    void SetUp() override
    {
        // The front cover is wider than the panel's 400 pixels, so the page cuts it at both sides,
        // while the viewer has to show all of it.
        disc.WritePicture("F.JPG", TPageDisc::Encode({500, 200}, Qt::red, "JPEG"));
        disc.WritePicture("B.JPG", TPageDisc::Encode({300, 150}, Qt::blue, "JPEG"));
        disc.LoadCatalog({Record(Sjis("表紙のある題名"), [](TRecordFields &f) {
            f.CoverFile = "F.JPG";
            f.BackCoverFile = "B.JPG";
        })});
        page = std::make_unique<TBMPPage>(window.get(), Softs, disc.Opened());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The page goes while its window and disc are still there. The cursor is set back after
        // it, because it is shared by the program and a test may end with the hand showing.
        page.reset();
        SetScreenCursor(Qt::ArrowCursor);
    }

    // The widget that takes the mouse for both covers; its points are those of CoverRect.
    QWidget *Face() const { return page->Panel()->BackBox(); }

    TPageDisc disc;
    std::unique_ptr<QWidget> window = MakeMainWindow(600, 500);
    std::unique_ptr<TBMPPage> page;
};

}  // namespace

TEST_F(CoverLinksTest, CoversLieWhereTheyAreDrawn)
{
    // (400 - 500) / 2 = -50: the rectangle is that of the whole cover, including what the panel
    // cuts off. The back follows at 70 + 200 + 30 = 300.
    EXPECT_EQ(page->Panel()->CoverRect(TCoverSide::Front), QRect(-50, 70, 500, 200));
    EXPECT_EQ(page->Panel()->CoverRect(TCoverSide::Back), QRect(50, 300, 300, 150));
}

TEST_F(CoverLinksTest, PointingAtACoverShowsTheHand)
{
    MoveOver(Face(), QPoint(200, 40));  // the heading band
    EXPECT_EQ(ScreenCursorShape(), Qt::ArrowCursor);
    MoveOver(Face(), QPoint(10, 100));  // the front cover, beyond the panel's left
    EXPECT_EQ(ScreenCursorShape(), Qt::PointingHandCursor);
    MoveOver(Face(), QPoint(60, 299));  // between the covers
    EXPECT_EQ(ScreenCursorShape(), Qt::ArrowCursor);
    MoveOver(Face(), QPoint(60, 300));
    EXPECT_EQ(ScreenCursorShape(), Qt::PointingHandCursor);
    // Sent while the hand is showing, so the arrow afterwards proves that leaving the widget
    // resets the cursor.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Face(), &leave);
    EXPECT_EQ(ScreenCursorShape(), Qt::ArrowCursor);
}

TEST_F(CoverLinksTest, ClickingACoverViewsItWholeInItsOwnWindow)
{
    QTest::mouseClick(Face(), Qt::LeftButton, {}, QPoint(200, 40));
    // The viewer is made by the first click on a cover; until then there is none, and a click on
    // the heading makes none.
    EXPECT_EQ(page->Viewer(), nullptr);

    QTest::mouseClick(Face(), Qt::LeftButton, {}, QPoint(200, 350));
    ASSERT_NE(page->Viewer(), nullptr);
    TCoverViewer &viewer = *page->Viewer();
    EXPECT_TRUE(viewer.isWindow());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.Picture().size(), QSize(300, 150));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("表紙のある題名 - 背表紙"));

    QTest::mouseClick(Face(), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(page->Viewer(), &viewer);  // one viewer, showing the front now
    EXPECT_EQ(viewer.Picture().size(), QSize(500, 200));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("表紙のある題名 - 表紙"));
}

// Each cover is a keyboard stop after the back link: its focus mark lies one
// pixel outside the picture, Enter or Space opens it in the viewer, and a
// title without that cover has no stop for it.
TEST_F(CoverLinksTest, CoversAreKeyboardStopsThatOpenTheViewer)
{
    TExGraphicControl *front = page->CoverStop(TCoverSide::Front);
    TExGraphicControl *back = page->CoverStop(TCoverSide::Back);
    // The cover lies at (50, 300) with 300x150, so one pixel more on each side gives (49, 299)
    // with 302x152.
    EXPECT_EQ(back->geometry(), QRect(49, 299, 302, 152));
    EXPECT_TRUE(back->isVisible());
    // Tab order follows the covers from top to bottom, starting from the link.
    EXPECT_EQ(page->Panel()->GameInfoLabel()->nextInFocusChain(), front);
    EXPECT_EQ(front->nextInFocusChain(), back);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(back);
    EXPECT_EQ(reader->role(), QAccessible::Link);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("背表紙"));

    // For the mouse nothing shows; for the keyboard the mark, and nothing else.
    const auto panel = [this] { return page->Panel()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage resting = panel();
    back->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(panel(), resting);
    ShowFocusCues(true);
    const QImage marked = panel();
    // The mark's top row is as wide as the stop, x 49 to 350, and alternates from black at its
    // first pixel.
    for (int x = 49; x <= 350; ++x)
        ASSERT_EQ(marked.pixelColor(x, 299), (x - 49) % 2 ? QColor(Qt::white) : QColor(Qt::black)) << x;
    EXPECT_EQ(marked.copy(50, 300, 300, 150), resting.copy(50, 300, 300, 150));

    QTest::keyClick(back, Qt::Key_Return);
    ASSERT_NE(page->Viewer(), nullptr);
    EXPECT_EQ(page->Viewer()->windowTitle(), QStringLiteral("表紙のある題名 - 背表紙"));
    QTest::keyClick(front, Qt::Key_Space);
    EXPECT_EQ(page->Viewer()->windowTitle(), QStringLiteral("表紙のある題名 - 表紙"));
    page->Viewer()->close();

    disc.LoadCatalog({Record(Sjis("裏だけ"), [](TRecordFields &f) { f.BackCoverFile = "B.JPG"; })});
    // The page takes up the new catalog only when a title is loaded. The lone back cover then
    // moves up to y 70 and its stop to y 69.
    page->LoadSoft(0);
    EXPECT_TRUE(front->isHidden());
    EXPECT_EQ(back->geometry(), QRect(49, 69, 302, 152));
    EXPECT_TRUE(back->isVisible());
}

// Closing the viewer gives the keyboard back to the window and the cover it
// was opened from.
TEST_F(CoverLinksTest, ClosingTheViewerGivesTheKeyboardBack)
{
    // Focus is given back only within an active window, so the test first makes sure that the main
    // window is the active one.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TExGraphicControl *back = page->CoverStop(TCoverSide::Back);
    back->setFocus(Qt::TabFocusReason);
    QTest::keyClick(back, Qt::Key_Return);
    ASSERT_NE(page->Viewer(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->Viewer()));
    // Window changes reach the program as later events. Escape has to wait until the viewer's
    // picture really holds the focus, or the test would not show the focus moving away and back.
    ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == page->Viewer()->View(); }));
    QTest::keyClick(page->Viewer()->View(), Qt::Key_Escape);
    EXPECT_FALSE(page->Viewer()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(WaitUntil([back] { return QApplication::focusWidget() == back; }));
}
