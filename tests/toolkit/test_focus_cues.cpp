// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Focus marks follow the keyboard: keys that move the focus or a cursor show
// them, a mouse click hides them, and the mark itself shows on any picture.
#include "WidgetTestSupport.h"

#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

// These tests watch one mark state for the whole application, set by ShowFocusCues and read by
// FocusCuesShown, while real events change it: keys, a shortcut, focus reasons and clicks. Where
// windows are concerned, their keyboard focus attribute has to agree with it. The button takes the
// keys and the focus, and the picture is where the mark is drawn. The state outlives a single
// step, so the key test resets it before each key.
class FocusCuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new QPushButton(QStringLiteral("ボタン"), &host);
        button->setGeometry(0, 0, 80, 24);
        picture = new TExImage(&host);
        picture->move(20, 100);
        host.ShowActive();
    }

    THostWindow host;
    QPushButton *button = nullptr;
    TExImage *picture = nullptr;
};

TEST_F(FocusCuesTest, KeysThatMoveShowTheMarksTypingDoesNot)
{
    // A letter alone is typing, but with Ctrl it is a command and shows the marks. Of the
    // modifiers pressed alone, Alt shows them while Shift and Ctrl do not.
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool shows;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Down", Qt::Key_Down, Qt::NoModifier, true},
        {"PageDown", Qt::Key_PageDown, Qt::NoModifier, true},
        {"Home", Qt::Key_Home, Qt::NoModifier, true},
        {"F10", Qt::Key_F10, Qt::NoModifier, true},
        {"Alt alone", Qt::Key_Alt, Qt::AltModifier, true},
        {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, true},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, true},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
        {"Enter", Qt::Key_Return, Qt::NoModifier, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, false},
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, false},
    };
    for (const auto &key : keys) {
        SCOPED_TRACE(key.name);
        ShowFocusCues(false);
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers);
        QApplication::sendEvent(button, &press);
        EXPECT_EQ(FocusCuesShown(), key.shows);
        // Qt's own styles read the window's attribute.
        EXPECT_EQ(host.testAttribute(Qt::WA_KeyboardFocusChange), key.shows);
    }
}

TEST_F(FocusCuesTest, AShortcutShowsTheMarks)
{
    QAction action(QStringLiteral("開始"));
    // Return as a plain key leaves the marks hidden, as the table above has it, so here it must be
    // the shortcut that shows them.
    action.setShortcut(QKeySequence(Qt::Key_Return));
    host.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(FocusCuesShown());
}

TEST_F(FocusCuesTest, FocusMovedByTabShowsAClickHides)
{
    button->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(FocusCuesShown());
    // Setting the focus on a widget that already has it does nothing, so it is taken away first to
    // let the new reason count.
    button->clearFocus();
    button->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(FocusCuesShown());

    // The point lies on the bare host, clear of the button and the picture.
    QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(200, 250));
    EXPECT_FALSE(FocusCuesShown());
    EXPECT_FALSE(host.testAttribute(Qt::WA_KeyboardFocusChange));

    // A window shown later starts as the others are.
    ShowFocusCues(true);
    THostWindow later;
    later.show();
    EXPECT_TRUE(later.testAttribute(Qt::WA_KeyboardFocusChange));
}

TEST_F(FocusCuesTest, TheMarkGoesWithAClickAndShowsOnDarkAndLightPictures)
{
    for (const QColor &colour : {QColor(Qt::black), QColor(Qt::white), QColor(30, 30, 200)}) {
        SCOPED_TRACE(colour.name().toStdString());
        // At 30 by 20 the outline runs along columns 0 and 29 and rows 0 and 19. The third colour
        // is neither of the mark's own two.
        picture->SetBitmap(Drawn(QSize(30, 20), [&](QPainter &canvas) { canvas.fillRect(0, 0, 30, 20, colour); }));
        // From the second round on the picture still has the focus, which would make the next call
        // do nothing.
        picture->clearFocus();
        picture->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage marked = Grab(picture);
        // Black and white dots alternate around the outline: either stands
        // out on any picture.
        for (int x = 0; x < 30; ++x) {
            // Even columns are black and odd ones white, in the bottom row as in the top: 0 black,
            // 1 white, 2 black.
            EXPECT_EQ(Pixel(marked, x, 0), x % 2 ? QColor(Qt::white) : QColor(Qt::black)) << x;
            EXPECT_EQ(Pixel(marked, x, 19), x % 2 ? QColor(Qt::white) : QColor(Qt::black)) << x;
        }
        for (int y = 1; y < 19; ++y)
            EXPECT_EQ(Pixel(marked, 0, y), y % 2 ? QColor(Qt::white) : QColor(Qt::black)) << y;
        // Inside the one-pixel outline the picture must be untouched.
        EXPECT_EQ(marked.copy(1, 1, 28, 18), picture->Bitmap().copy(1, 1, 28, 18));

        // A click elsewhere keeps the focus where it is but takes the mark.
        QTest::mouseClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(200, 250));
        QApplication::processEvents();
        // Without the focus a missing mark would prove nothing, so the test stops here if it was
        // lost.
        ASSERT_TRUE(picture->hasFocus());
        EXPECT_EQ(Grab(picture), picture->Bitmap());
    }
}

}  // namespace
