// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "catalog/Tables.h"
#include "platform/TextCodec.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ControlAccessibility.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/FocusCues.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QWheelEvent>

#include <set>

namespace {

// Checks a drop-down list box that draws its own items: its measures, the offsets of badge and
// text, the frame on a focused item, the open list and what a screen reader is told. The genre
// names decoded here fill the box and also serve as the expected texts. SetUp gives each test a
// fresh window with the focus parked on a sibling button, so a test that wants the focused look
// has to move the focus itself. Drawing is checked by comparing pictures and pixels, and selection
// through the box's current index.
QStringList Genres()
{
    return Cp932ToQStrings(GenreNames);
}

class ExComboBoxTest : public ::testing::Test {
protected:
    // As at start: readers' interfaces are installed before any control
    // exists.
    static void SetUpTestSuite() { InstallToolkitAccessibility(); }

    void SetUp() override
    {
        panel = new TExPanel(&host);
        box = new TExComboBox(panel);
        // The height is passed back unchanged, so the box keeps the one it chose itself and the
        // test of its measures can check it.
        box->setGeometry(10, 80, 250, box->height());
        box->addItems(Genres());
        // The box holds a pointer to the list, not a copy, so the list in DM has to outlive it.
        box->ImageList = &DM->ImageGenre;
        box->setCurrentIndex(0);
        other = new QPushButton(panel);
        other->move(10, 200);
        host.ShowActive();
        // Done after the window is active, since a widget reports having the focus only in an
        // active window. The box therefore starts unfocused.
        other->setFocus();
    }

    // What DrawItem should give: a white item with the badge and text at
    // the given offsets from the item's top-left.
    QImage Expected(QSize size, const QRect &item, int index, const TImageList *list, QPoint badge, int textX)
    {
        return Drawn(size, [&](QPainter &canvas) {
            // Item 0 has no badge, so item n shows image n - 1: item 5 shows image 4. Callers pass
            // a null list for item 0, which keeps the index from becoming -1.
            if (list)
                list->Draw(canvas, item.left() + badge.x(), item.top() + badge.y(), index - 1);
            QFont font = WindowFont();
            SetFontSize(font, 12);
            canvas.setFont(font);
            // The text sits one pixel below the item's top in every case; only its left offset
            // varies with the badge.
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
    // Index 13 is the last of the 14 genres, so this also shows that the whole list was added and
    // decoded.
    EXPECT_EQ(box->itemText(13), QStringLiteral("その他"));
}

TEST_F(ExComboBoxTest, LeavesTheWheelToThePage)
{
    // A middle item, so that a step in either direction would show.
    box->setCurrentIndex(3);
    const QPointF at(20, 10);
    // An angle of -120 is one notch towards the user, which would move a plain QComboBox to the
    // next item.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
    // Qt offers an unaccepted wheel event to the parent, which is how the page gets to scroll.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(ExComboBoxTest, DrawItemPlacesBadgeAndTextAtTheirOffsets)
{
    // A row gives the list and index to draw and where the parts should land. A genre badge is 31
    // pixels wide and starts at 3, so it covers columns 3 to 33, and text at 37 leaves three
    // columns free between them.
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
    // The item lies away from the canvas's corner, so an offset measured from the canvas instead
    // of the item would show. The margin around it catches painting outside the item, as the whole
    // pictures are compared.
    const QRect item(5, 7, 250, 20);
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.name);
        box->ImageList = c.list;
        const QImage drawn = Drawn(size, [&](QPainter &canvas) { box->DrawItem(canvas, c.index, item, false); });
        // Item 0 is expected without a badge even though the box has a list.
        EXPECT_EQ(drawn, Expected(size, item, c.index, c.index > 0 ? c.list : nullptr, c.badge, c.textX));
    }
}

TEST_F(ExComboBoxTest, FocusedItemHasAGrayFrame)
{
    const QRect item(5, 7, 250, 20);
    // Gathers the distinct colours on the item's four edges. A set drops repeats, so one stray
    // pixel is enough to change the result.
    auto outline = [&](bool focused) {
        const QImage drawn = Drawn(QSize(260, 30), [&](QPainter &canvas) {
            // The ground is black so that an edge pixel DrawItem left unpainted would appear in
            // the set. A white result therefore proves that it fills the item itself.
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
    // The box is 26 high: an item of 20 starting at 3 leaves three pixels above and three below.
    EXPECT_EQ(field.height(), 20);
    EXPECT_EQ(field.top(), 3);

    const QImage resting = Grab(box);
    // Item 2 shows image 1, here at the same offset of 3, 2 as in DrawItem. The image is converted
    // because pictures of different formats do not compare equal.
    EXPECT_EQ(resting.copy(field.left() + 3, field.top() + 2, 31, 15),
              DM->ImageGenre.Image(1).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(Pixel(resting, field.left() + 1, field.top()), QColor(Qt::white));

    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    const QImage focused = Grab(box);
    // The dots start at the corner, so the corner is inverted to 127 and its right neighbour keeps
    // the frame's 128.
    EXPECT_EQ(Pixel(focused, field.left() + 1, field.top()), QColor(128, 128, 128));
    EXPECT_EQ(Pixel(focused, field.left(), field.top()), QColor(127, 127, 127));
}

TEST_F(ExComboBoxTest, OpenListShowsEightOwnerDrawnItems)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The list is laid out and painted only once its window is up, so the measures and the picture
    // below have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Whole-number division: up to 19 spare pixels are tolerated, but not a ninth item.
    EXPECT_EQ(view->viewport()->height() / 20, 8);

    const QRect item = view->visualRect(box->model()->index(3, 0));
    EXPECT_EQ(item.height(), 20);
    const QImage list = Grab(view->viewport());
    EXPECT_EQ(list.copy(item.left() + 3, item.top() + 2, 31, 15),
              DM->ImageGenre.Image(2).convertToFormat(QImage::Format_RGB32));
    box->hidePopup();
}

// The open list's current item is highlighted while the keyboard is in use;
// under the mouse the list keeps its own look, a gray frame on the item.
TEST_F(ExComboBoxTest, OpenListHighlightsTheCurrentItemOnlyForTheKeyboard)
{
    box->setCurrentIndex(3);
    // Opens the list, takes the picture of item 3 and closes the list again, so that each call
    // sees a fresh opening. The result is cut to the item, and its pixel 0, 0 is the item's
    // corner.
    const auto openList = [this] {
        box->showPopup();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
        QCoreApplication::processEvents();
        const QRect item = box->view()->visualRect(box->model()->index(3, 0));
        const QImage list = Grab(box->view()->viewport());
        box->hidePopup();
        return list.copy(item);
    };
    const QColor highlight = box->palette().color(QPalette::Highlight);
    // Taken before ShowFocusCues(true), whose effect lasts beyond the call and would colour this
    // picture too.
    const QImage mouse = openList();
    EXPECT_EQ(CountColour(mouse, highlight), 0);
    EXPECT_EQ(Pixel(mouse, 1, 0), QColor(128, 128, 128));

    ShowFocusCues(true);
    const QImage keyboard = openList();
    // The inside is the highlight colour, the text in the highlighted text's.
    EXPECT_GT(CountColour(keyboard, highlight), keyboard.width() * keyboard.height() / 2);
    EXPECT_GT(CountColour(keyboard, box->palette().color(QPalette::HighlightedText)), 0);
    EXPECT_EQ(Pixel(keyboard, 1, 0), QColor(128, 128, 128));
}

// To a reader the box is a combo box named by its prompt whose value and
// text are the chosen item; its child is its list, open or not, whose items
// a reader can choose.
TEST_F(ExComboBoxTest, ReadersReadTheChoiceAndChooseFromTheList)
{
    box->setAccessibleName(QStringLiteral("ゲームのジャンルを入力してください"));
    box->setCurrentIndex(2);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(reader->role(), QAccessible::ComboBox);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("ゲームのジャンルを入力してください"));
    EXPECT_EQ(reader->text(QAccessible::Value), Genres()[2]);
    ASSERT_NE(reader->textInterface(), nullptr);
    EXPECT_EQ(reader->textInterface()->text(0, -1), Genres()[2]);
    EXPECT_TRUE(reader->state().collapsed);

    // The list is a child even while closed, so a reader can look through the choices without
    // opening it.
    ASSERT_EQ(reader->childCount(), 1);
    QAccessibleInterface *list = reader->child(0);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Parent and index must agree with child(0), since readers walk the tree in both directions.
    EXPECT_EQ(list->parent(), reader);
    EXPECT_EQ(reader->indexOfChild(list), 0);
    ASSERT_EQ(list->childCount(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(list->child(i)->text(QAccessible::Name), Genres()[i]);
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        // Exactly one item may be selected; the index is printed if another one is.
        EXPECT_EQ(list->child(i)->state().selected, i == 2) << i;
    }

    // Chosen from the open list by its item's action.
    reader->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
    EXPECT_TRUE(reader->state().expanded);
    EXPECT_TRUE(list->child(2)->state().selected);
    // An item has a place on the screen now that the list is open.
    EXPECT_FALSE(list->child(5)->rect().isEmpty());
    // Pressing an item both chooses it and closes the list. The interfaces fetched earlier are
    // used again afterwards and must follow the new choice, from item 2 to item 5.
    list->child(5)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(box->currentIndex(), 5);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(reader->textInterface()->text(0, -1), Genres()[5]);
    EXPECT_TRUE(list->child(5)->state().selected);
}

}  // namespace
