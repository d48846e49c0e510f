// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How readers find the keyword box at rest and a readable text's stop, and
// how the stop's caret moves. (The events they hear need a running bridge:
// the AT-SPI and Orca tests of tests/accessibility check them.)

#include "WidgetTestSupport.h"

#include "toolkit/ControlAccessibility.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/FocusCues.h"
#include "toolkit/ReadableTextUnit.h"

#include <QAccessible>
#include <QKeyEvent>

namespace {

// Counts the key presses that reach a widget.
class TKeyCounter : public QObject {
public:
    int Presses = 0;

protected:
    // Returning false lets the event go on to the watched widget, so counting does not change what
    // the test observes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++Presses;
        return false;
    }
};

// What the stop paints over white, the page's background left out.
QImage Painted(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The empty flags replace the default ones, which would draw the window background and the
    // child widgets too. What remains white was not painted by the widget itself.
    widget->render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

TEST(KeywordBoxReader, AtRestTheFaceIsTheEditBoxAsAnEditableText)
{
    // Comes before the first query, because Qt keeps the accessible interface it once made for an
    // object.
    InstallToolkitAccessibility();
    THostWindow host;
    auto *panel = new TExPanel(&host);
    auto *edit = new TExEdit(panel, 10, 30);
    edit->setAccessibleName(QStringLiteral("キーワードを入力してください"));
    edit->FaceBox()->setAccessibleName(edit->accessibleName());
    edit->setText(QStringLiteral("テニス"));
    // Text and caret are set on the edit, yet the test reads them through the face box, so the
    // face has to pass on the edit's contents and its position 1.
    edit->setCursorPosition(1);
    host.ShowActive();
    edit->FaceBox()->setFocus(Qt::OtherFocusReason);

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(edit->FaceBox());
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("キーワードを入力してください"));
    EXPECT_TRUE(face->state().editable);
    EXPECT_TRUE(face->state().focused);
    // Stops the test here, as the lines below would go through a null pointer.
    ASSERT_NE(face->textInterface(), nullptr);
    EXPECT_EQ(face->textInterface()->text(0, face->textInterface()->characterCount()), QStringLiteral("テニス"));
    EXPECT_EQ(face->textInterface()->cursorPosition(), 1);
}

class ReadableTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallToolkitAccessibility();
        stop = new TReadableText(&host);
        stop->setGeometry(10, 10, 300, 60);
        // The offsets used by the tests follow from this text: line one is 0 to 8 with its break
        // at 9, line two is 10 to 16 with its break at 17, line three is 18 to 23, and 24 is the
        // end of the text.
        stop->SetText(QStringLiteral("個性豊かな選手たち\n全５０ステージ\n© 1995"), host.font());
        host.ShowActive();
        stop->setFocus(Qt::TabFocusReason);
    }
    THostWindow host;
    TReadableText *stop = nullptr;
};

TEST_F(ReadableTextTest, TheCaretMovesByCharacterLineAndEnd)
{
    // Down from 3 keeps column 3 and lands on 10 + 3 = 13. Down from 8 finds only seven characters
    // on line two and stops before its break at 17. Control with Right skips the sign and the
    // space, from 18 to 20, where the number starts.
    const struct {
        int From;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int To;
    } moves[] = {
        {0, Qt::Key_Right, Qt::NoModifier, 1},        {1, Qt::Key_Left, Qt::NoModifier, 0},
        {0, Qt::Key_Left, Qt::NoModifier, 0},         {3, Qt::Key_Down, Qt::NoModifier, 13},
        {13, Qt::Key_Up, Qt::NoModifier, 3},          {8, Qt::Key_Down, Qt::NoModifier, 17},
        {12, Qt::Key_Home, Qt::NoModifier, 10},       {12, Qt::Key_End, Qt::NoModifier, 17},
        {12, Qt::Key_Home, Qt::ControlModifier, 0},   {3, Qt::Key_End, Qt::ControlModifier, 24},
        {18, Qt::Key_Right, Qt::ControlModifier, 20}, {24, Qt::Key_Left, Qt::ControlModifier, 20},
    };
    for (const auto &move : moves) {
        // Each row sets its own start, so a wrong move in one does not carry over into the next.
        stop->SetCaret(move.From);
        QTest::keyClick(stop, move.Key, move.Modifiers);
        EXPECT_EQ(stop->Caret(), move.To) << move.From << " key " << move.Key;
    }
}

TEST_F(ReadableTextTest, UpOnTheFirstLineAndDownOnTheLastGoToThePage)
{
    TKeyCounter counter;
    // The filter sits on the host, so it sees a press only when the stop passes it up to its
    // parent. Two keys make the 2 expected below, and the caret must not have moved.
    host.installEventFilter(&counter);
    for (const auto &[from, key] : {std::pair(2, Qt::Key_Up), std::pair(20, Qt::Key_Down)}) {
        stop->SetCaret(from);
        QTest::keyClick(stop, key);
        EXPECT_EQ(stop->Caret(), from);
    }
    EXPECT_EQ(counter.Presses, 2);
}

TEST_F(ReadableTextTest, ReadersReadItByLineFromItsCaret)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(stop);
    EXPECT_EQ(reader->role(), QAccessible::EditableText);
    EXPECT_TRUE(reader->state().readOnly);
    EXPECT_TRUE(reader->state().focusable);
    QAccessibleTextInterface *text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    text->setCursorPosition(12);
    EXPECT_EQ(stop->Caret(), 12);
    EXPECT_EQ(text->cursorPosition(), 12);
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("全５０ステージ\n"));
    EXPECT_EQ(start, 10);
    // The mouse goes through to what lies below, and a click focuses nothing.
    EXPECT_TRUE(stop->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(stop->focusPolicy(), Qt::TabFocus);
}

TEST_F(ReadableTextTest, ReadersReadItByWord)
{
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(stop)->textInterface();
    int start = -1;
    int end = -1;
    // Starts and insides of lines, up to the last character at 23. Where words divide is left
    // open; the checks only ask that the range found is not empty and holds the offset, with end
    // exclusive.
    for (int offset : {0, 5, 10, 20, 23}) {
        const QString word = text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
        EXPECT_FALSE(word.isEmpty()) << offset;
        EXPECT_LE(start, offset);
        EXPECT_GT(end, offset);
    }
    EXPECT_EQ(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("全５０ステージ\n"));
    // The line's break belongs to the line: seven characters from 10 and the break at 17 give an
    // end of 18.
    EXPECT_EQ(std::pair(start, end), std::pair(10, 18));
    EXPECT_EQ(text->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("個性豊かな選手たち\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 10));
    // There is no line before the first or after the last, and the answer is then an empty string.
    EXPECT_TRUE(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end).isEmpty());
    EXPECT_TRUE(text->textAfterOffset(20, QAccessible::LineBoundary, &start, &end).isEmpty());
    // Offset 24 lies behind the last character, and the answer is the character before it.
    EXPECT_EQ(text->textAtOffset(24, QAccessible::CharBoundary, &start, &end), QStringLiteral("5"));
}

TEST_F(ReadableTextTest, PaintsNothingButItsFocusMarkForTheKeyboard)
{
    ShowFocusCues(false);
    const QImage mouse = Painted(stop);
    // A fatal check leaves at the first wrong pixel instead of reporting up to 300 × 60 of them.
    for (int y = 0; y < mouse.height(); ++y)
        for (int x = 0; x < mouse.width(); ++x)
            ASSERT_EQ(mouse.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    ShowFocusCues(true);
    const QImage keyboard = Painted(stop);
    EXPECT_EQ(keyboard.pixelColor(0, 0), QColor(Qt::black));
    // The setting is not tied to a widget, so it would otherwise stay on for the tests that
    // follow.
    ShowFocusCues(false);
}

}  // namespace
