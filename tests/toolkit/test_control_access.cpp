// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The painted controls from the keyboard and to a screen reader: focus,
// focus mark, Space and Enter, accessible role, name, state and press.
#include "WidgetTestSupport.h"

#include "toolkit/AccessibleUnit.h"
#include "toolkit/ControlAccessibility.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>

namespace {

// Drives a label, a picture and a play button in one host window by keyboard, mouse and Qt's
// accessibility interfaces, and checks that these ways agree. The fixture builds the controls
// afresh for each test, and the label's and the button's clicks go into one counter, so a key, a
// mouse click and a screen reader's press can be seen to end in the same handler. Some tests add
// panels, to check painted items that are no widgets of their own and the way the focus passes
// through an edit box and its face.
const QColor Black(0, 0, 0);

QAccessibleInterface *Reader(QObject *object)
{
    // Qt keeps the interface it makes for an object and hands out the same one later, so callers
    // neither delete it nor use it after the object is gone.
    return QAccessible::queryAccessibleInterface(object);
}

// Presses through the accessibility layer, as a screen reader does.
void PressByReader(QAccessibleInterface *interface)
{
    QAccessibleActionInterface *actions = interface->actionInterface();
    // A failed ASSERT leaves only this helper, not the calling test, so callers check the effect
    // of the press themselves.
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

class ControlAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any interface is asked for: Qt caches the one it makes for an object, so
        // one made earlier would stay in use.
        InstallToolkitAccessibility();
        // Qt's Tab order follows the order of creation: before, label, picture, button. The tests
        // walk it, so moving a line here changes what they meet. The host owns all four.
        before = new QPushButton(QStringLiteral("前"), &host);
        before->setGeometry(0, 0, 40, 20);
        label = new TExLabel(&host);
        label->SetFontSize(10);
        // The carriage return splits the caption into two lines of 9 and 10 characters, which the
        // offsets in the text test rest on.
        label->SetCaption(QStringLiteral("検索を開始するには\rここを押してください"));
        label->move(20, 40);
        label->OnClick = [this](QObject *) { ++clicks; };
        picture = new TExImage(&host);
        picture->move(20, 100);
        button = new TPlayButton(&host);
        button->SetImageList(&DM->ImagePlay);
        button->move(200, 100);
        button->OnClick = [this](QObject *) { ++clicks; };
        // Shown last, so that the children made above appear with it; a child made later needs a
        // show() of its own.
        host.ShowActive();
    }

    THostWindow host;
    QPushButton *before = nullptr;
    TExLabel *label = nullptr;
    TExImage *picture = nullptr;
    TPlayButton *button = nullptr;
    int clicks = 0;
};

TEST_F(ControlAccessTest, TabReachesTheControlsButAClickTakesNoFocus)
{
    picture->SetBitmap(Drawn(QSize(30, 20), [](QPainter &canvas) { canvas.fillRect(0, 0, 30, 20, Qt::green); }));
    before->setFocus();
    QWidget *expected[] = {label, picture, button, before};
    for (QWidget *next : expected) {
        // The key goes to whatever holds the focus now; the fourth Tab wraps round from button to
        // before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }

    // The walk ended on before, so a label that took the focus by the click would show here. A
    // count of 1 also tells that the Tabs clicked nothing.
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(ControlAccessTest, APictureWithoutBitmapIsNoStop)
{
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    // A blank white image is enough: what counts is that it is not null.
    picture->SetBitmap(Drawn(QSize(30, 20), [](QPainter &) {}));
    EXPECT_EQ(picture->focusPolicy(), Qt::TabFocus);
    picture->SetBitmap(QImage());
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlAccessTest, SpaceAndEnterClickAFocusedControlOtherKeysGoOn)
{
    label->setFocus(Qt::TabFocusReason);
    QTest::keyClick(label, Qt::Key_Space);
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClick(label, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 3);

    // Sent by hand rather than with keyClick, because the test must read afterwards whether the
    // event was accepted. Qt passes a key on to the parent widget only when it was not.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(label, &down);
    EXPECT_FALSE(down.isAccepted());  // the page scrolls on it
    QKeyEvent altEnter(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    QApplication::sendEvent(label, &altEnter);
    EXPECT_EQ(clicks, 3);

    // A play button toggles as under the pointer.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(button->Down());
}

TEST_F(ControlAccessTest, FocusMarkIsDottedOnTheOutlineOnlyWhileFocused)
{
    const QImage resting = Grab(label);
    label->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage focused = Grab(label);
    const int w = label->width();
    const int h = label->height();
    // Every other pixel of the top and bottom rows is black.
    for (int x = 0; x < w; x += 2) {
        EXPECT_EQ(focused.pixelColor(x, 0), Black) << x;
        EXPECT_EQ(focused.pixelColor(x, h - 1), Black) << x;
    }
    // A black pixel at x = 1 would mean a solid line instead of a dotted one.
    EXPECT_NE(focused.pixelColor(1, h - 1), Black);
    // Inside the outline nothing changed.
    EXPECT_EQ(focused.copy(1, 1, w - 2, h - 2), resting.copy(1, 1, w - 2, h - 2));

    before->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Grab(label), resting);
}

TEST_F(ControlAccessTest, ReadersFindRoleNameStateAndPress)
{
    QAccessibleInterface *link = Reader(label);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    // The two painted lines read as one.
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("検索を開始するには ここを押してください"));
    EXPECT_TRUE(link->state().focusable);
    // The interface was fetched once and reads the label live: its state here, and its name
    // further down, follow what is changed on the label.
    label->SetHover(true);
    EXPECT_TRUE(link->state().hotTracked);
    label->SetHover(false);
    PressByReader(link);
    EXPECT_EQ(clicks, 1);

    label->setAccessibleName(QStringLiteral("別名"));
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("別名"));

    // Without OnClick a label is mere text: it still has an action interface, but no press among
    // its actions.
    auto *separator = new TExLabel(&host);
    separator->SetCaption(QStringLiteral(" ／ "));
    EXPECT_EQ(Reader(separator)->role(), QAccessible::StaticText);
    EXPECT_FALSE(
        Reader(separator)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    EXPECT_EQ(Reader(picture)->role(), QAccessible::Graphic);
    // The role depends on the handler at the moment of asking, so the same picture turns from
    // graphic into link.
    picture->OnClick = [](QObject *) {};
    EXPECT_EQ(Reader(picture)->role(), QAccessible::Link);
}

TEST_F(ControlAccessTest, PlayButtonReadsAsAToggleThatIsCheckedWhilePlaying)
{
    button->setAccessibleName(QStringLiteral("Demo"));
    QAccessibleInterface *toggle = Reader(button);
    EXPECT_EQ(toggle->role(), QAccessible::CheckBox);
    EXPECT_EQ(toggle->text(QAccessible::Name), QStringLiteral("Demo"));
    EXPECT_TRUE(toggle->state().checkable);
    EXPECT_FALSE(toggle->state().checked);
    PressByReader(toggle);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(toggle->state().checked);
    button->SetDown(false);
    EXPECT_FALSE(toggle->state().checked);
}

// A panel that paints two texts and a picture.
class TDescribedPanel : public TExPanel {
public:
    using TExPanel::TExPanel;
    // The position in this list is the child's index in the paint box's interface: 0 the heading,
    // 1 the picture, 2 the text from Extra. Extra is read at each call, so a change to it needs no
    // further notice.
    std::vector<TAccessibleItem> PaintedItems() const override
    {
        return {PaintedText(font(), 12, QPoint(10, 10), QStringLiteral("見出し")),
                PaintedPicture(QPoint(50, 40), QSize(30, 20), QStringLiteral("表紙")),
                PaintedText(font(), 9, QPoint(10, 80), Extra)};
    }
    QString Extra = QStringLiteral("説明");
};

TEST_F(ControlAccessTest, PaintBoxTellsWhatItsPanelPaints)
{
    auto *panel = new TDescribedPanel(&host);
    panel->move(0, 150);
    panel->show();
    QAccessibleInterface *box = Reader(panel->BackBox());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->childCount(), 3);

    QAccessibleInterface *heading = box->child(0);
    EXPECT_EQ(heading->role(), QAccessible::StaticText);
    EXPECT_EQ(heading->text(QAccessible::Name), QStringLiteral("見出し"));
    EXPECT_EQ(heading->parent(), box);
    EXPECT_EQ(box->indexOfChild(heading), 0);
    // The same child each time, so a reader can keep hold of it.
    EXPECT_EQ(box->child(0), heading);

    QAccessibleInterface *cover = box->child(1);
    EXPECT_EQ(cover->role(), QAccessible::Graphic);
    EXPECT_EQ(cover->text(QAccessible::Name), QStringLiteral("表紙"));
    // Accessible rectangles are in screen coordinates, so the picture's (50, 40) within the paint
    // box has to be mapped; childAt below takes a screen point too.
    EXPECT_EQ(cover->rect(), QRect(panel->BackBox()->mapToGlobal(QPoint(50, 40)), QSize(30, 20)));
    const QPoint inside = cover->rect().center();
    EXPECT_EQ(box->childAt(inside.x(), inside.y()), cover);

    // The text follows what is painted now.
    panel->Extra = QStringLiteral("新しい説明");
    EXPECT_EQ(box->child(2)->text(QAccessible::Name), QStringLiteral("新しい説明"));

    // The panel lists its paint box among its children.
    QAccessibleInterface *panelReader = Reader(panel);
    EXPECT_GE(panelReader->indexOfChild(box), 0);
}

// Labels and painted texts read as text too: by line, with where each
// character lies. Pictures have no text.
TEST_F(ControlAccessTest, TextsReadByLineWithTheirCharactersPlaces)
{
    QAccessibleTextInterface *text = Reader(label)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString first = QStringLiteral("検索を開始するには");
    const QString second = QStringLiteral("ここを押してください");
    // An end offset of -1 means the end of the text. The lines are joined by a newline here, where
    // the accessible name has a space: offsets 0 to 8 are the first line, 9 the newline, 10 to 19
    // the second, 20 characters in all.
    EXPECT_EQ(text->text(0, -1), first + u'\n' + second);
    EXPECT_EQ(text->characterCount(), first.size() + 1 + second.size());
    int start = -1;
    int end = -1;
    const QString line =
        text->textAtOffset(static_cast<int>(first.size()) + 3, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(line, second);
    EXPECT_EQ(start, first.size() + 1);

    const QFontMetrics metrics(label->font());
    const QPoint origin = label->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(text->characterRect(0), QRect(origin, QSize(metrics.horizontalAdvance(first.left(1)), metrics.height())));
    // Offset 9 + 2 = 11 is the second character of the second line, so it lies one character's
    // advance to the right and one line height down.
    const QRect onSecond = text->characterRect(static_cast<int>(first.size()) + 2);
    EXPECT_EQ(onSecond.topLeft(), origin + QPoint(metrics.horizontalAdvance(second.left(1)), metrics.height()));
    EXPECT_EQ(text->offsetAtPoint(onSecond.center()), first.size() + 2);
    EXPECT_EQ(text->offsetAtPoint(origin - QPoint(5, 5)), -1);

    EXPECT_EQ(Reader(picture)->textInterface(), nullptr);
    EXPECT_EQ(Reader(button)->textInterface(), nullptr);

    auto *panel = new TDescribedPanel(&host);
    panel->show();
    QAccessibleInterface *box = Reader(panel->BackBox());
    ASSERT_NE(box->child(0)->textInterface(), nullptr);
    EXPECT_EQ(box->child(0)->textInterface()->text(0, -1), QStringLiteral("見出し"));
    EXPECT_EQ(box->child(0)->textInterface()->characterRect(0).topLeft(), box->child(0)->rect().topLeft());
    EXPECT_EQ(box->child(1)->textInterface(), nullptr);
}

TEST_F(ControlAccessTest, ShiftTabFromTheKeywordBoxSkipsItsFace)
{
    auto *panel = new TExPanel(&host);
    panel->move(0, 150);
    auto *edit = new TExEdit(panel, 10, 30);
    auto *after = new QPushButton(QStringLiteral("後"), panel);
    after->setGeometry(250, 30, 40, 20);
    panel->show();

    // Tab onto the face shows the edit box with the focus.
    before->setFocus(Qt::TabFocusReason);
    // Three Tabs lead to label, to button and onto the face. The picture has no bitmap here and so
    // is no stop.
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_TRUE(edit->isHidden());

    // Back from the next control lands in the edit box again, and back from
    // the edit box goes on to the control before it.
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // If the face were a stop on the way back, it would open the edit box again and the focus
    // could not get past it.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_TRUE(edit->isHidden());
}

}  // namespace
