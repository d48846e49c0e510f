#include "WidgetTestSupport.h"

#include "catalog/Tables.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExPanelUnit.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QWheelEvent>

#include <set>

namespace {

QStringList Genres()
{
    return Cp932ToQStrings(GenreNames);
}

class ExComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = new TExPanel(&host);
        box = new TExComboBox(panel);
        box->setGeometry(10, 80, 250, box->height());
        box->addItems(Genres());
        box->ImageList = &DM->ImageGenre;
        box->setCurrentIndex(0);
        other = new QPushButton(panel);
        other->move(10, 200);
        host.ShowActive();
        other->setFocus();
    }

    // What DrawItem should give: a white item with the badge and text at
    // the given offsets from the item's top-left.
    QImage Expected(QSize size, const QRect &item, int index, const TImageList *list, QPoint badge, int textX)
    {
        return Drawn(size, [&](QPainter &canvas) {
            if (list)
                list->Draw(canvas, item.left() + badge.x(), item.top() + badge.y(), index - 1);
            QFont font = WindowFont();
            SetFontSize(font, 12);
            canvas.setFont(font);
            TextOutShadow(canvas, item.left() + textX, item.top() + 1, box->itemText(index), Qt::black);
        });
    }

    THostWindow host;
    TExPanel *panel = nullptr;
    TExComboBox *box = nullptr;
    QPushButton *other = nullptr;
};

TEST_F(ExComboBoxTest, IsADropDownListOfTwentyPixelItems)
{
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(box->maxVisibleItems(), 8);
    EXPECT_EQ(box->height(), 26);
    EXPECT_EQ(box->view()->sizeHintForRow(0), 20);
    EXPECT_EQ(box->itemText(13), QStringLiteral("その他"));
}

TEST_F(ExComboBoxTest, LeavesTheWheelToThePage)
{
    box->setCurrentIndex(3);
    const QPointF at(20, 10);
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(ExComboBoxTest, DrawItemPlacesBadgeAndTextAtTheirOffsets)
{
    struct ItemCase {
        const char *name;
        const TImageList *list;
        int index;
        QPoint badge;  // from the item's top-left
        int textX;
    };
    const ItemCase cases[] = {
        {"genre item 0: no badge", &DM->ImageGenre, 0, {}, 3},
        {"genre badge 2 below the top, text at 37", &DM->ImageGenre, 5, {3, 2}, 37},
        {"platform badge 3 below the top, text at 45", &DM->ImagePlathome, 2, {3, 3}, 45},
        {"without a list the text starts at 3", nullptr, 4, {}, 3},
    };
    const QSize size(260, 30);
    const QRect item(5, 7, 250, 20);
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.name);
        box->ImageList = c.list;
        const QImage drawn = Drawn(size, [&](QPainter &canvas) { box->DrawItem(canvas, c.index, item, false); });
        EXPECT_EQ(drawn, Expected(size, item, c.index, c.index > 0 ? c.list : nullptr, c.badge, c.textX));
    }
}

TEST_F(ExComboBoxTest, FocusedItemHasAGrayFrame)
{
    const QRect item(5, 7, 250, 20);
    auto outline = [&](bool focused) {
        const QImage drawn = Drawn(QSize(260, 30), [&](QPainter &canvas) {
            canvas.fillRect(0, 0, 260, 30, Qt::black);
            box->DrawItem(canvas, 0, item, focused);
        });
        std::set<QRgb> colours;
        for (int x = item.left(); x <= item.right(); ++x)
            for (int y : {item.top(), item.bottom()})
                colours.insert(drawn.pixel(x, y));
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x : {item.left(), item.right()})
                colours.insert(drawn.pixel(x, y));
        return colours;
    };
    EXPECT_EQ(outline(false), (std::set<QRgb>{qRgb(255, 255, 255)}));
    // Gray, with the platform's dotted focus rectangle inverting every other pixel.
    EXPECT_EQ(outline(true), (std::set<QRgb>{qRgb(128, 128, 128), qRgb(127, 127, 127)}));
}

TEST_F(ExComboBoxTest, ClosedFaceDrawsTheSelectedItemWithItsFrameOnlyWhileFocused)
{
    box->setCurrentIndex(2);
    const QRect field = box->FaceItemRect();
    EXPECT_EQ(field.height(), 20);
    EXPECT_EQ(field.top(), 3);

    const QImage resting = Grab(box);
    EXPECT_EQ(resting.copy(field.left() + 3, field.top() + 2, 31, 15),
              DM->ImageGenre.Image(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Pixel(resting, field.left() + 1, field.top()), QColor(Qt::white));

    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    const QImage focused = Grab(box);
    EXPECT_EQ(Pixel(focused, field.left() + 1, field.top()), QColor(128, 128, 128));
    EXPECT_EQ(Pixel(focused, field.left(), field.top()), QColor(127, 127, 127));
}

TEST_F(ExComboBoxTest, OpenListShowsEightOwnerDrawnItems)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    EXPECT_EQ(view->viewport()->height() / 20, 8);

    const QRect item = view->visualRect(box->model()->index(3, 0));
    EXPECT_EQ(item.height(), 20);
    const QImage list = Grab(view->viewport());
    EXPECT_EQ(list.copy(item.left() + 3, item.top() + 2, 31, 15),
              DM->ImageGenre.Image(2).convertToFormat(QImage::Format_RGB32));
    box->hidePopup();
}

}  // namespace
