// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "toolkit/CommonUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExPanelUnit.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QPushButton>

namespace {

// Checks an edit box that stays hidden at rest behind a painted face lying in the same panel. A
// click, Activate() or an input method's text at the face brings the edit box up, and losing the
// focus hides it again with its text kept. The fixture puts both beside a button that can take the
// focus away, and the tests compare geometry, pixels, focus and input method answers. The last
// test checks the bevel drawing by itself.
const QColor Gray(128, 128, 128);
const QColor Light(224, 224, 224);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);

class ExEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panel = new TExPanel(&host);
        edit = new TExEdit(panel, 10, 30);
        edit->resize(200, edit->height());
        button = new QPushButton(QStringLiteral("検索"), panel);
        // Starts at x = 218, just right of the face, which ends at 10 + 205 = 215.
        button->setGeometry(218, 30, 60, 23);
        host.ShowActive();
    }

    // Taken from the panel, not from the face widget, so it shows what the user sees at that
    // place. Coordinates in the result count from the face's corner.
    QImage Face() { return Grab(panel, edit->FaceBox()->geometry()); }

    THostWindow host;
    TExPanel *panel = nullptr;
    TExEdit *edit = nullptr;
    QPushButton *button = nullptr;
};

TEST_F(ExEditTest, FaceAndHiddenEditBoxGeometry)
{
    EXPECT_EQ(edit->FaceBox()->geometry(), QRect(10, 30, 205, 23));
    // The edit box lies 4 pixels in from the face's corner (10, 30). The input method test uses
    // the same offset.
    EXPECT_EQ(edit->geometry(), QRect(14, 34, 200, 18));
    EXPECT_TRUE(edit->isHidden());
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->font().pixelSize(), 16);
    EXPECT_EQ(edit->font().family(), WindowFont().family());
}

TEST_F(ExEditTest, FaceIsASunkenFieldOfTwoBevels)
{
    struct Expected {
        int x, y;
        QColor colour;
    };
    // The points sit where rings meet, since the order of drawing shows there: at (0, 22) and
    // (204, 0) the light right and bottom edges win over the gray ones. Black runs only along the
    // left and top, and the white field goes from (3, 3) to (202, 20).
    const Expected pixels[] = {
        {0, 0, Gray},    {0, 21, Gray},   {0, 22, Light},   {204, 0, Light},  {1, 1, Gray},   {1, 20, Gray},
        {1, 21, Light},  {202, 1, Gray},  {203, 1, Light},  {2, 2, Black},    {2, 20, Black}, {2, 21, Light},
        {202, 2, Black}, {203, 2, Light}, {204, 22, Light}, {203, 21, Light}, {3, 3, White},  {202, 20, White},
    };
    const QImage face = Face();
    for (const Expected &p : pixels)
        EXPECT_EQ(Pixel(face, p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

TEST_F(ExEditTest, ClickOnTheFaceEditsAndLosingTheFocusRests)
{
    QTest::mouseClick(edit->FaceBox(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());

    // The painted background takes no focus: still editing.
    QTest::mouseClick(panel->BackBox(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_TRUE(edit->isVisible());

    // A menu popping up keeps the edit box for its return.
    QMenu menu;
    menu.addAction(QStringLiteral("元に戻す"));
    menu.popup(host.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The popup takes the keyboard for a while, but the edit box must not treat that as the end of
    // editing.
    EXPECT_TRUE(edit->isVisible());
    menu.close();

    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));

    edit->Activate();
    EXPECT_TRUE(edit->hasFocus());
    // Focus lost for another reason than Tab must hide the edit box as well.
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(edit->isHidden());
}

TEST_F(ExEditTest, FaceShowsTheTextWithShadowAtFourThree)
{
    for (const QString &text : {QStringLiteral("ゲーム"), QStringLiteral("Abc 123")}) {
        edit->setText(text);
        // The edit box is hidden here, so the text has to be brought onto the face before the
        // grab.
        edit->RefreshFace();
        const QImage expected = Drawn(QSize(205, 23), [&](QPainter &canvas) {
            QFont font = WindowFont();
            SetFontSize(font, 12);
            canvas.setFont(font);
            TextOutShadow(canvas, 4, 3, text, Qt::black);
        });
        // Only the white field inside the bevels is compared, because the expected image has no
        // frame.
        const QRect field(3, 3, 200, 18);
        EXPECT_EQ(Face().copy(field), expected.copy(field));
    }
}

TEST_F(ExEditTest, AsksTheInputMethodForJapanese)
{
    EXPECT_TRUE(edit->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(edit->inputMethodQuery(Qt::ImPreferredLanguage).toString(), QStringLiteral("ja_JP"));
    const auto hints = Qt::InputMethodHints(edit->inputMethodQuery(Qt::ImHints).toInt());
    EXPECT_FALSE(hints & (Qt::ImhPreferLatin | Qt::ImhLatinOnly));
}

// The input method at the resting face: it is asked and fed as the edit box,
// and the face keeps the focus until the composition is over.
TEST_F(ExEditTest, InputMethodAtTheRestingFaceComposesIntoTheEditBox)
{
    QWidget *face = edit->FaceBox();
    // Focus given this way leaves the face at rest, whereas arriving by Tab opens the edit box.
    face->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(face->hasFocus());
    EXPECT_TRUE(face->testAttribute(Qt::WA_InputMethodEnabled));

    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImPreferredLanguage | Qt::ImCursorRectangle | Qt::ImHints);
    QCoreApplication::sendEvent(face, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    EXPECT_EQ(query.value(Qt::ImPreferredLanguage).toString(), QStringLiteral("ja_JP"));
    EXPECT_EQ(query.value(Qt::ImHints).toInt(), edit->inputMethodQuery(Qt::ImHints).toInt());
    // The cursor rectangle has to be in the face's coordinates, since the face is the widget
    // asked: (14, 34) - (10, 30) gives the shift of (4, 4).
    EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRectF(),
              edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF().translated(4, 4));

    // An empty update, as an input method sends on a focus change, leaves
    // the face at rest: not a pixel changes.
    const QImage resting = Face();
    QInputMethodEvent nothing;
    QCoreApplication::sendEvent(face, &nothing);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(face->hasFocus());
    EXPECT_EQ(Face(), resting);

    // The first letter composed: shown in the edit box, the face still
    // holding the focus (a focus move would end the composition).
    QInputMethodEvent first(QStringLiteral("t"), {});
    QCoreApplication::sendEvent(face, &first);
    // Each event carries the whole composition so far, so this one replaces the "t". Such text is
    // not part of text(), which stays empty until the commit.
    QInputMethodEvent more(QStringLiteral("てにす"), {});
    QCoreApplication::sendEvent(face, &more);
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(face->hasFocus());
    EXPECT_EQ(edit->text(), QString());
    const QImage shown = Grab(panel, edit->geometry());
    bool drawn = false;
    // Looks for a single dark pixel and stops at the first; the exact glyphs depend on the font.
    for (int y = 0; y < shown.height() && !drawn; ++y)
        for (int x = 0; x < shown.width() && !drawn; ++x)
            drawn = Pixel(shown, x, y).lightness() < 128;
    EXPECT_TRUE(drawn) << "the composition is not drawn in the edit box";

    // Committed: the text is the edit box's, which takes the focus.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("テニス"));
    QCoreApplication::sendEvent(face, &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("テニス"));
    // The text is there at once, but the focus is checked only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(edit->isVisible());
}

TEST_F(ExEditTest, FocusLeavingTheFaceDuringACompositionRests)
{
    QWidget *face = edit->FaceBox();
    face->setFocus(Qt::OtherFocusReason);
    QInputMethodEvent composing(QStringLiteral("て"), {});
    QCoreApplication::sendEvent(face, &composing);
    ASSERT_TRUE(edit->isVisible());
    // The edit box is visible without having the focus itself, so it is the face's loss of focus
    // that must hide it.
    button->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(edit->isHidden());
}

TEST(Frame3D, DrawsNestedRingsLeftTopThenRightBottom)
{
    const QImage image =
        Drawn(QSize(6, 5), [](QPainter &canvas) { Frame3D(canvas, QRect(0, 0, 6, 5), Qt::black, Qt::red, 1); });
    // Rows top to bottom: k black, r red, . white.
    const char *rows[] = {"kkkkkr", "k....r", "k....r", "k....r", "rrrrrr"};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const QColor expected = rows[y][x] == 'k' ? Qt::black : rows[y][x] == 'r' ? Qt::red : Qt::white;
            EXPECT_EQ(Pixel(image, x, y), expected) << "at " << x << ", " << y;
        }
}

}  // namespace
