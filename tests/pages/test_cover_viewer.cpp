// The package page's covers in the cover viewer, and the viewer itself.

#include "pages/BMPPageUnit.h"
#include "pages/CoverViewerUnit.h"
#include "platform/ScreenCursor.h"
#include "tests/support/ScreenCursorShape.h"

#include "test_detail_disc.h"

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
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return picture;
}

void WheelOver(QWidget *widget, int notches, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void MoveOver(QWidget *widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class CoverViewerTest : public ::testing::Test {
protected:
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
    EXPECT_EQ(viewer.PictureRect(), QRect(100, 0, 200, 300));
    const QImage face = viewer.grab().toImage();
    EXPECT_EQ(face.pixelColor(150, 150), QColor(Qt::red));
    EXPECT_EQ(face.pixelColor(250, 150), QColor(Qt::blue));
    EXPECT_EQ(face.pixelColor(50, 150), QColor(64, 64, 64));

    viewer.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_EQ(viewer.PictureRect(), QRect(400, 0, 400, 600));  // fitted also enlarges
}

TEST_F(CoverViewerTest, ShortcutsZoomShowOneToOneRefitAndClose)
{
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
    viewer.ShowActualSize();
    // Over the area around the picture: Qt passes a wheel that the picture
    // leaves on to it only when it comes from the device.
    QWidget *picture = viewer.childAt(viewer.rect().center());
    ASSERT_NE(picture, nullptr);
    QWidget *area = picture->parentWidget();
    WheelOver(area, 1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(viewer.Scale(), 1.25);
    WheelOver(area, -2, Qt::ControlModifier);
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
    const auto pictureAt = [&] {
        const QRect shown = viewer.PictureRect();
        return QPointF(double(middle.x() - shown.left()) / shown.width(),
                       double(middle.y() - shown.top()) / shown.height());
    };
    const QPointF before = pictureAt();
    viewer.ZoomIn();
    viewer.ZoomIn();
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
    QTest::mouseDClick(viewer.childAt(viewer.rect().center()), Qt::LeftButton);
    EXPECT_TRUE(viewer.Fitted());
}

TEST_F(CoverViewerTest, ContextMenuOffersEveryActionWithItsShortcut)
{
    EXPECT_EQ(viewer.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList offered;
    for (const QAction *action : viewer.actions())
        offered << action->text() + QLatin1Char('\t') + action->shortcut().toString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ウィンドウに合わせる\tF"), QStringLiteral("実寸で表示\t1"),
                                    QStringLiteral("拡大\tCtrl++"), QStringLiteral("縮小\tCtrl+-"),
                                    QStringLiteral("閉じる\tEsc")}));
}

namespace {

// The package page with a front cover wider than the panel and a back cover.
class CoverLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        page.reset();
        SetScreenCursor(Qt::ArrowCursor);
    }

    QWidget *Face() const { return page->Panel()->BackBox(); }

    TPageDisc disc;
    std::unique_ptr<QWidget> window = MakeMainWindow(600, 500);
    std::unique_ptr<TBMPPage> page;
};

}  // namespace

TEST_F(CoverLinksTest, CoversLieWhereTheyAreDrawn)
{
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
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Face(), &leave);
    EXPECT_EQ(ScreenCursorShape(), Qt::ArrowCursor);
}

TEST_F(CoverLinksTest, ClickingACoverViewsItWholeInItsOwnWindow)
{
    QTest::mouseClick(Face(), Qt::LeftButton, {}, QPoint(200, 40));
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
