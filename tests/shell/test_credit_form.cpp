// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CreditFormUnit.h"

#include "pages/PageAccessibility.h"
#include "tests/support/PageTestSupport.h"

#include <QAccessible>

#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Checks the credit form in three ways: the geometry and flags it has once constructed, the pixels
// it paints, and what it offers to screen readers. Each test gets a new form that it never shows
// itself; painting is checked on a grabbed image. The same three texts are expected both painted
// and as accessible children, so a change of wording or place has to be made on both sides.
class CreditFormTest : public ::testing::Test {
protected:
    // As at start: readers' interfaces before any window.
    static void SetUpTestSuite() { InstallAccessibility(); }

    TCreditForm form;
};

TEST_F(CreditFormTest, IsAFixedWhiteWindowWithoutBorderIcons)
{
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(form.size(), QSize(330, 171));
    // Equal smallest and largest sizes are what keep the window from being resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    for (const Qt::WindowType icon :
         {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(icon)) << icon;

    EXPECT_EQ(form.OKButton->geometry(), QRect(240, 136, 75, 25));
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.nextInFocusChain(), form.OKButton);

    const QRect screen = form.screen()->geometry();
    // Centred on the whole screen with halves cut off: 1920 x 1080 gives (795, 454). The screen's
    // own corner is added because a second screen need not begin at (0, 0).
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 330) / 2, (screen.height() - 171) / 2) + screen.topLeft());
}

TEST_F(CreditFormTest, PaintsLogoTextsAndMonogramInOrder)
{
    const QImage image = Grab(&form);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(320, 120), QColor(Qt::white));
    EXPECT_TRUE(ShowsImage(image, 10, 10, DM->ImageCreditLogo.Image(0)));

    const QFontMetrics metrics(SizedFont(9));
    const TDrawnText texts[] = {
        {170, 30, QStringLiteral("Sorvanto大百科")},
        {170, 50, QStringLiteral("バージョン 1.00")},
        {190, 90, QStringLiteral("Sorvanto Encyclopaedia")},
    };
    for (const TDrawnText &text : texts)
        EXPECT_TRUE(DrawnAt(image, metrics, text, QMargins(0, 0, 3, 3)));

    // The monogram lies below the text that starts on its right edge.
    QImage sigil = DM->ImageSigil.Image(0);
    // Column 30 of the monogram, drawn at x 160, falls on x 190, where the third text starts. From
    // there on the pixels are cleared, so that letters painted over them do not count as a
    // difference.
    for (int y = 0; y < sigil.height(); ++y)
        for (int x = 30; x < sigil.width(); ++x)
            sigil.setPixelColor(x, y, Qt::transparent);
    EXPECT_TRUE(ShowsImage(image, 160, 80, sigil));
}

// Readers find the program's name and version as text, not only painted.
TEST_F(CreditFormTest, ReadersReadTheNameAndVersion)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("バージョン情報"));
    QAccessibleInterface *face = nullptr;
    // The pane is found by its role, so the test does not depend on where it stands among the
    // window's children, such as the OK button.
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Pane)
            face = window->child(i);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 4);
    EXPECT_EQ(face->child(0)->role(), QAccessible::Graphic);
    EXPECT_EQ(face->child(1)->role(), QAccessible::Heading);
    const QString texts[] = {QStringLiteral("Sorvanto大百科"), QStringLiteral("バージョン 1.00"),
                             QStringLiteral("Sorvanto Encyclopaedia")};
    // Child 0 is the logo, so text i is child i + 1.
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *text = face->child(i + 1);
        ASSERT_NE(text->textInterface(), nullptr);
        EXPECT_EQ(text->textInterface()->text(0, -1), texts[i]);
    }
    // Accessible rectangles are in screen coordinates, so the painted place of the version line is
    // mapped from the form before comparing.
    EXPECT_EQ(face->child(2)->rect().topLeft(), form.mapToGlobal(QPoint(170, 50)));
}

}  // namespace
