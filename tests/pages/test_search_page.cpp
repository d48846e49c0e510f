// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/SearchPageUnit.h"

#include "pages/PageAccessibility.h"

#include "catalog/Tables.h"
#include "platform/ErrorReport.h"
#include "platform/TextCodec.h"
#include "tests/support/PageTestSupport.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Drives one search page in a 700 by 300 host window and checks where its parts stand, what
// criteria it gives, what it paints and how it answers mouse, keys and screen readers. The fixture
// builds the host, the page and a shortcut to its panel afresh for each test, so no choice or
// handler set on them carries over. Tests act on the panel's controls and read the result through
// Filter() or through the page's OnSearch and OnBackToTitle handlers. The parameterised fixtures
// add tables of widths and of criteria, and the keyboard fixture adds an active window, since
// focus needs one.
class SearchPageTest : public ::testing::Test {
protected:
    // Whatever GetFilter throws passes through to the caller. The tests with a keyword that cannot
    // be encoded depend on that, one catching it directly and one letting it out of an OnSearch
    // handler.
    TFilterRec Filter() const
    {
        TFilterRec filter;
        page->GetFilter(filter);
        return filter;
    }

    // The order of these three members matters: members are initialised as declared, the page
    // takes the address of the host, and the panel is asked of the page.
    TPageHost host{QSize(700, 300)};
    TSearchPage *page = Shown(new TSearchPage(&host));
    TSearchPanel *panel = page->Panel();
};

// The places, sizes and contents of the page's parts, as the page's
// construction gives them (panel coordinates unless the parent says else).
TEST_F(SearchPageTest, ControlsStandWhereThePanelPutThem)
{
    // Page and panel share one keyword box, so a test may reach it through either.
    EXPECT_EQ(page->KeywordEdit, panel->KeywordEdit);
    TSearchHeader *header = page->Header();
    // Level with the keyword face, as high as the face.
    const int faceHeight = panel->KeywordEdit->height() + 5;
    // The header follows the same rule as the panel with its own width: (700 - 100 - 400) / 2 +
    // 100 = 200. The keyword box stands 4 pixels inside its face, at (14, 34) against (10, 30).
    const struct {
        const char *name;
        QWidget *widget;
        QWidget *parent;
        QRect place;  // width or height 0: as the control sizes itself
    } places[] = {
        // On the page, centred right of x 100 of its 700: (700 - 100 - 360) / 2 + 100.
        {"panel", panel, page->Content(), QRect(220, 50, 360, 320)},
        {"header", header, page->Content(), QRect(200, 0, 400, 40)},
        {"BackLabel", page->BackLabel, header, QRect(0, 5, 0, 0)},
        {"keyword face", panel->KeywordEdit->FaceBox(), panel, QRect(10, 30, 0, 0)},
        {"KeywordEdit", panel->KeywordEdit, panel, QRect(14, 34, 200, 0)},
        {"RunButton", panel->RunButton, panel, QRect(218, 30, 60, faceHeight)},
        {"GenreBox", panel->GenreBox, panel, QRect(10, 80, 250, 0)},
        {"PlatformBox", panel->PlatformBox, panel, QRect(10, 130, 250, 0)},
        {"YearFromBox", panel->YearFromBox, panel, QRect(10, 180, 90, 0)},
        {"YearToBox", panel->YearToBox, panel, QRect(130, 180, 90, 0)},
        {"PriceFromBox", panel->PriceFromBox, panel, QRect(10, 230, 90, 0)},
        {"PriceToBox", panel->PriceToBox, panel, QRect(130, 230, 90, 0)},
        {"VideoCheck", panel->VideoCheck, panel, QRect(15, 265, 16, 16)},
        {"ClearLabel", panel->ClearLabel, panel, QRect(20, 300, 0, 0)},
    };
    for (const auto &entry : places) {
        // The parent is checked along with the place because pos() is relative to it: the same
        // numbers under another parent would be another spot on the page.
        EXPECT_EQ(entry.widget->parentWidget(), entry.parent) << entry.name;
        EXPECT_EQ(entry.widget->pos(), entry.place.topLeft()) << entry.name;
        if (entry.place.width() != 0) {
            EXPECT_EQ(entry.widget->width(), entry.place.width()) << entry.name;
        }
        if (entry.place.height() != 0) {
            EXPECT_EQ(entry.widget->height(), entry.place.height()) << entry.name;
        }
    }

    EXPECT_EQ(panel->RunButton->text(), QStringLiteral("検索"));
    EXPECT_TRUE(panel->VideoCheck->text().isEmpty());
    const struct {
        TExComboBox *box;
        const TImageList *images;
        int items;
    } boxes[] = {
        {panel->GenreBox, &DM->ImageGenre, 14}, {panel->PlatformBox, &DM->ImagePlathome, 8},
        {panel->YearFromBox, nullptr, 17},      {panel->YearToBox, nullptr, 17},
        {panel->PriceFromBox, nullptr, 10},     {panel->PriceToBox, nullptr, 10},
    };
    // The image lists are compared by address, so a box must use the shared list itself, and null
    // means a box without pictures. Index 0 is also the state the clear label goes back to.
    for (const auto &entry : boxes) {
        EXPECT_EQ(entry.box->ImageList, entry.images);
        EXPECT_EQ(entry.box->count(), entry.items);
        EXPECT_EQ(entry.box->currentIndex(), 0);
    }
    // The name tables hold CP932 bytes while the box gives Unicode, hence the conversion. Index 9
    // is the last of the ten prices, so a list shifted by one would show here.
    EXPECT_EQ(panel->GenreBox->itemText(4), Cp932ToQString(GenreNames[4]));
    EXPECT_EQ(panel->PriceToBox->itemText(9), Cp932ToQString(PriceNames[9]));
}

TEST_F(SearchPageTest, TabOrderFollowsCreation)
{
    QWidget *expected[] = {panel->KeywordEdit,  panel->RunButton,   panel->GenreBox,
                           panel->PlatformBox,  panel->YearFromBox, panel->YearToBox,
                           panel->PriceFromBox, panel->PriceToBox,  panel->VideoCheck};
    // Follows Qt's focus chain directly instead of sending Tab keys, so this test needs no active
    // window.
    QWidget *widget = panel->KeywordEdit;
    for (QWidget *next : expected) {
        EXPECT_EQ(widget, next);
        // Steps at least once, then on past widgets that Tab does not stop at. The chain is a
        // ring, so the walk comes round again instead of running off an end. The step after the
        // last expected control is not compared.
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
    }
}

// A page width and the left edges it must give: (width - 100 - 360) / 2 + 100 for the panel, and
// the same with 400 for the header. Width 601 gives 141 / 2 = 70, so 170, and 101 / 2 = 50, so
// 150.
struct TCentring {
    int pageWidth;
    int panelLeft;
    int headerLeft;
};

// The parameter comes in through WithParamInterface because SearchPageTest already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class SearchPageCentringTest : public SearchPageTest, public ::testing::WithParamInterface<TCentring> {};

TEST_P(SearchPageCentringTest, PanelAndHeaderAreCentredRightOfX100)
{
    host.resize(GetParam().pageWidth, 300);
    // Stops here if the page did not follow its host, as the positions below would then belong to
    // another width.
    ASSERT_EQ(page->width(), GetParam().pageWidth);
    EXPECT_EQ(panel->pos(), QPoint(GetParam().panelLeft, 50));
    EXPECT_EQ(page->Header()->pos(), QPoint(GetParam().headerLeft, 0));
}

// −41 div 2 is −20: the halving truncates toward zero.
INSTANTIATE_TEST_SUITE_P(Widths, SearchPageCentringTest,
                         ::testing::Values(TCentring{600, 170, 150}, TCentring{459, 100, 80}, TCentring{601, 170, 150},
                                           TCentring{458, 99, 79}, TCentring{777, 258, 238}));

// How the controls stand, and the criteria they give: the choices are
// passed on as chosen, unchecked, and nothing chosen reads as the open bound.
struct TCriteriaCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char *name;
    std::function<void(TSearchPanel *)> choose;
    TFilterRec criteria;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TCriteriaCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const TCriteriaCase &c, std::ostream *out)
{
    *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<TCriteriaCase> &c)
{
    return c.param.name;
}

class SearchPageCriteriaTest : public SearchPageTest, public ::testing::WithParamInterface<TCriteriaCase> {};

TEST_P(SearchPageCriteriaTest, ControlsGiveTheirCriteria)
{
    GetParam().choose(panel);
    const TFilterRec filter = Filter();
    // Compared field by field, so that a failure tells which criterion is wrong.
    const TFilterRec &expected = GetParam().criteria;
    EXPECT_EQ(filter.Keyword, expected.Keyword);
    EXPECT_EQ(filter.GenreFilter, expected.GenreFilter);
    EXPECT_EQ(filter.PlatformFilter, expected.PlatformFilter);
    EXPECT_EQ(filter.YearFrom, expected.YearFrom);
    EXPECT_EQ(filter.YearTo, expected.YearTo);
    EXPECT_EQ(filter.PriceFrom, expected.PriceFrom);
    EXPECT_EQ(filter.PriceTo, expected.PriceTo);
    EXPECT_EQ(filter.VideoOnly, expected.VideoOnly);
}

// The record lists the platform before the genre, the reverse of the boxes on the panel: genre
// index 4 and platform index 7 are expected as 7, 4. Two different values are needed to catch a
// mix-up. With nothing chosen, genre and platform pass on -1, while years and prices fall back to
// the same open bounds, 0 to 9999 and 0 to 99999, that index 0 gives.
INSTANTIATE_TEST_SUITE_P(
    Controls, SearchPageCriteriaTest,
    ::testing::Values(TCriteriaCase{"Untouched", [](TSearchPanel *) {}, TFilterRec{"", 0, 0, 0, 9999, 0, 99999, false}},
                      TCriteriaCase{"ChosenUnchecked",
                                    [](TSearchPanel *panel) {
                                        // Each of these half-width kana is a single byte in CP932,
                                        // so three characters make the three bytes expected below.
                                        panel->KeywordEdit->setText(QStringLiteral("ﾃﾆｽ"));
                                        panel->GenreBox->setCurrentIndex(4);
                                        panel->PlatformBox->setCurrentIndex(7);
                                        panel->YearFromBox->setCurrentIndex(8);  // 1990年
                                        panel->YearToBox->setCurrentIndex(8);
                                        panel->PriceFromBox->setCurrentIndex(5);  // 5,000円
                                        panel->PriceToBox->setCurrentIndex(3);    // 3,000円: passed on as chosen
                                        panel->VideoCheck->setChecked(true);
                                    },
                                    // The half-width kana as typed.
                                    TFilterRec{"\xC3\xC6\xBD", 7, 4, 1990, 1990, 5000, 3000, true}},
                      TCriteriaCase{"NothingChosen",
                                    [](TSearchPanel *panel) {
                                        for (TExComboBox *box :
                                             {panel->GenreBox, panel->PlatformBox, panel->YearFromBox, panel->YearToBox,
                                              panel->PriceFromBox, panel->PriceToBox})
                                            box->setCurrentIndex(-1);
                                    },
                                    TFilterRec{"", -1, -1, 0, 9999, 0, 99999, false}}),
    CaseName);

TEST_F(SearchPageTest, KeywordWithoutAnyDiscFormIsReportedByName)
{
    // The half-width kana have a CP932 form and the emoji has none, so the message must quote the
    // emoji alone.
    panel->KeywordEdit->setText(QStringLiteral("ｶﾞｲﾄﾞ🎮"));
    try {
        Filter();
        // Reached only if Filter() returned normally. FAIL() records the failure and returns from
        // the test, so the handler below does not take it for the expected exception.
        FAIL() << "the keyword was accepted";
    } catch (const std::runtime_error &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("「🎮」"))) << error.what();
    }
}

// A search that fails is reported by the page, from the button and from
// Enter alike: the exception never returns into Qt's button or key handling.
TEST_F(SearchPageTest, AFailingSearchIsReportedByThePage)
{
    QStringList reported;
    // The sink refers to a local list, so it must be taken out again before this test returns.
    SetErrorReportSink([&](const QString &message) { reported << message; });
    page->OnSearch = [this](QObject *) { Filter(); };
    panel->KeywordEdit->setText(QStringLiteral("ｶﾞｲﾄﾞ🎮"));
    EXPECT_NO_THROW(panel->RunButton->click());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Called through QObject, where eventFilter is public, so the call compiles whatever access
    // the page gives its override. Calling it directly also lets EXPECT_NO_THROW see an exception
    // that would otherwise unwind through Qt's event dispatch.
    QObject *filter = page;
    EXPECT_NO_THROW(filter->eventFilter(panel->KeywordEdit, &enter));
    // Removed before the ASSERT below, which returns at once on failure and would leave the sink
    // pointing at a dead list.
    SetErrorReportSink({});
    // One report from the button and one from Enter.
    ASSERT_EQ(reported.size(), 2);
    for (const QString &message : reported)
        EXPECT_TRUE(message.contains(QStringLiteral("「🎮」"))) << message.toStdString();
}

TEST_F(SearchPageTest, EnterInTheKeywordBoxSearchesOnceAndIsConsumed)
{
    int searches = 0;
    QObject *sender = nullptr;
    page->OnSearch = [&](QObject *from) {
        sender = from;
        ++searches;
    };
    // QLineEdit emits returnPressed when it handles Return or Enter itself. A count of 0 therefore
    // shows that the key was taken before it reached the box.
    QSignalSpy returnPressed(panel->KeywordEdit, &QLineEdit::returnPressed);

    QTest::keyClick(panel->KeywordEdit, Qt::Key_Return);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(sender, page);
    QTest::keyClick(panel->KeywordEdit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(returnPressed.count(), 0);

    // Other keys must still reach the box, and typing must not start a search.
    QTest::keyClicks(panel->KeywordEdit, QStringLiteral("ab"));
    EXPECT_EQ(panel->KeywordEdit->text(), QStringLiteral("ab"));
    EXPECT_EQ(searches, 2);

    page->OnSearch = nullptr;
    QTest::keyClick(panel->KeywordEdit, Qt::Key_Return);  // consumed all the same
    EXPECT_EQ(returnPressed.count(), 0);
}

TEST_F(SearchPageTest, RunButtonSearchesAndBackLabelReturns)
{
    int searches = 0;
    int backs = 0;
    page->OnSearch = [&](QObject *from) {
        EXPECT_EQ(from, page);
        ++searches;
    };
    page->OnBackToTitle = [&](QObject *from) {
        EXPECT_EQ(from, page);
        ++backs;
    };
    QTest::mouseClick(panel->RunButton, Qt::LeftButton);
    QTest::mouseClick(page->BackLabel, Qt::LeftButton);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(backs, 1);
}

TEST_F(SearchPageTest, ClearLabelRestoresTheInitialStateWithoutSearching)
{
    int searches = 0;
    page->OnSearch = [&](QObject *) { ++searches; };
    panel->KeywordEdit->setText(QStringLiteral("ABC"));
    // Index 3 exists in each of these boxes, the shortest having 8 items, and differs from the 0
    // that clearing must restore.
    for (TExComboBox *box : {panel->GenreBox, panel->PlatformBox, panel->YearFromBox, panel->YearToBox,
                             panel->PriceFromBox, panel->PriceToBox})
        box->setCurrentIndex(3);
    panel->VideoCheck->setChecked(true);

    QTest::mouseClick(panel->ClearLabel, Qt::LeftButton);

    EXPECT_TRUE(panel->KeywordEdit->text().isEmpty());
    for (TExComboBox *box : {panel->GenreBox, panel->PlatformBox, panel->YearFromBox, panel->YearToBox,
                             panel->PriceFromBox, panel->PriceToBox})
        EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_FALSE(panel->VideoCheck->isChecked());
    EXPECT_EQ(searches, 0);
    // The face shows the cleared text: nothing but white inside its frame.
    const QImage face = Grab(panel->KeywordEdit->FaceBox());
    // The face paints the keyword itself while the edit box is hidden, so an empty text() alone
    // would not prove that the old "ABC" is gone from view. The 4 pixels left out on each side
    // keep the frame from counting as ink.
    EXPECT_TRUE(InkBounds(face, QRect(4, 4, face.width() - 8, face.height() - 8), NotWhite).isEmpty());
}

TEST_F(SearchPageTest, PanelPaintsEachPromptAtItsPlace)
{
    const QImage image = Grab(panel);
    const QFontMetrics metrics(SizedFont(12));
    // Each prompt stands 20 pixels above its control: 10 over the keyword face at 30, 60 over the
    // genre box at 80. The "～" at x 107 lies between the left box, which ends at 10 + 90 = 100,
    // and the right one, which starts at 130. "映像" is painted because the check box carries no
    // text; it starts just right of the box's edge at 15 + 16 = 31.
    const TDrawnText prompts[] = {
        {10, 10, QStringLiteral("キーワードを入力してください")},
        {10, 60, QStringLiteral("ゲームのジャンルを入力してください")},
        {10, 110, QStringLiteral("機種を入力してください")},
        {10, 160, QStringLiteral("発売年を入力してください")},
        {107, 185, QStringLiteral("～")},
        {10, 210, QStringLiteral("価格を入力してください")},
        {107, 235, QStringLiteral("～")},
        {35, 263, QStringLiteral("映像")},
    };
    for (const TDrawnText &prompt : prompts)
        EXPECT_TRUE(DrawnAt(image, metrics, prompt, QMargins(3, 0, 3, 1)));
}

TEST_F(SearchPageTest, HeaderIsWhiteAboveADarkBandWithTheCentredHeading)
{
    const QImage image = Grab(page->Header());
    // The header is 400 by 40, so these are the last column on both sides of the border between
    // rows 19 and 20, and the bottom left corner.
    EXPECT_EQ(image.pixelColor(399, 19), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(399, 20), QColor(64, 64, 64));
    EXPECT_EQ(image.pixelColor(0, 39), QColor(64, 64, 64));

    const QString heading = QStringLiteral("ゲーム検索");
    const int width = TextWidth(12, heading);
    // (The back label's white face may reach into the band at the left.)
    const QRect ink = InkBounds(image, QRect(100, 20, 200, 20), [](QColor c) { return c == Qt::white; });
    // An empty result would make the bounds below meaningless. They allow ink only within the
    // heading's measured width centred on x 200: a width of 81 would allow 200 - 40 = 160 to 160 +
    // 81 = 241.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 200 - width / 2);
    EXPECT_LE(ink.right(), 200 - width / 2 + width);
    EXPECT_GE(ink.top(), 22);
}

// The page in an active window, so that keys and focus work as for a user.
class SearchPageKeyboardTest : public SearchPageTest {
protected:
    // As at start: before any control exists.
    static void SetUpTestSuite()
    {
        // Declaring SetUpTestSuite here hides the inherited one, which GoogleTest would then not
        // call, so it is called by hand.
        SearchPageTest::SetUpTestSuite();
        InstallAccessibility();
    }

    // A keyboard user's: the keyboard is in use.
    void SetUp() override
    {
        host.activateWindow();
        // Activation is asynchronous, and without an active window there is no focus widget for
        // Focus() to return. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        ShowFocusCues(true);
    }

    static QWidget *Focus() { return QApplication::focusWidget(); }
};

TEST_F(SearchPageKeyboardTest, ComingToTheFrontPutsTheFocusInTheKeywordBox)
{
    page->TakeFocus();
    EXPECT_EQ(Focus(), panel->KeywordEdit);
    EXPECT_TRUE(panel->KeywordEdit->isVisible());
    // The keys go to whatever holds the focus, not to the box by name, so the text arrives only if
    // the focus is right.
    QTest::keyClicks(Focus(), QStringLiteral("golf"));
    EXPECT_EQ(panel->KeywordEdit->text(), QStringLiteral("golf"));
}

TEST_F(SearchPageKeyboardTest, TabAndShiftTabCycleFromTheKeywordBox)
{
    page->TakeFocus();
    // The keyword box stands at both ends, so the walk must close the ring. The back label comes
    // last although it stands in the header at the top.
    const std::vector<QWidget *> cycle = {panel->KeywordEdit,  panel->RunButton,   panel->GenreBox,
                                          panel->PlatformBox,  panel->YearFromBox, panel->YearToBox,
                                          panel->PriceFromBox, panel->PriceToBox,  panel->VideoCheck,
                                          panel->ClearLabel,   page->BackLabel,    panel->KeywordEdit};
    for (size_t i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(Focus(), Qt::Key_Tab);
        // ASSERT rather than EXPECT, since after one wrong stop all later ones would be off as
        // well.
        ASSERT_EQ(Focus(), cycle[i]) << "stop " << i;
    }
    EXPECT_TRUE(panel->KeywordEdit->isVisible());
    // Tests i before lowering it, so the unsigned index never wraps inside the body: with 12
    // entries it runs from 10 down to 0, ending on the keyword box.
    for (size_t i = cycle.size() - 1; i-- > 0;) {
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(Focus(), cycle[i]) << "stop " << i;
    }
    // Every stop but the keyword box hides it again, and the face shows.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    EXPECT_TRUE(panel->KeywordEdit->isHidden());
}

TEST_F(SearchPageKeyboardTest, ClickOnThePaintedBackgroundKeepsTheKeywordBox)
{
    page->TakeFocus();
    // On the prompt "機種を入力してください".
    QTest::mouseClick(panel->BackBox(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 115));
    EXPECT_EQ(Focus(), panel->KeywordEdit);
    EXPECT_TRUE(panel->KeywordEdit->isVisible());
    // Typing shows that the box still takes input, beyond merely being reported as focused.
    QTest::keyClick(Focus(), Qt::Key_A);
    EXPECT_EQ(panel->KeywordEdit->text(), QStringLiteral("a"));
    // Nor does the page's own background outside the panel.
    QTest::mouseClick(page->BackBox(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 200));
    // The point (30, 200) is left of the panel, which starts at x 220, and below the 40-pixel
    // header, so the click lands on the page's own background.
    EXPECT_EQ(Focus(), panel->KeywordEdit);
}

TEST_F(SearchPageKeyboardTest, EnterAndSpacePressTheFocusedButtons)
{
    int searches = 0;
    page->OnSearch = [&](QObject *) { ++searches; };
    panel->RunButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->RunButton, Qt::Key_Return);
    QTest::keyClick(panel->RunButton, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(panel->RunButton, Qt::Key_Space);
    // Return, keypad Enter and Space count once each. QPushButton by itself answers Space, but
    // Return and Enter only as a dialog's default or auto-default button.
    EXPECT_EQ(searches, 3);

    panel->VideoCheck->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->VideoCheck, Qt::Key_Return);
    // Return has to toggle here too, which QCheckBox does not do by itself. If it did nothing, the
    // Space below would tick the box instead of clearing it.
    EXPECT_TRUE(panel->VideoCheck->isChecked());
    QTest::keyClick(panel->VideoCheck, Qt::Key_Space);
    EXPECT_FALSE(panel->VideoCheck->isChecked());

    // Enter on the focused clear label clears.
    panel->KeywordEdit->setText(QStringLiteral("x"));
    panel->ClearLabel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(panel->ClearLabel, Qt::Key_Return);
    EXPECT_TRUE(panel->KeywordEdit->text().isEmpty());
    // Still 3: neither the check box nor the clear label starts a search.
    EXPECT_EQ(searches, 3);
}

TEST_F(SearchPageKeyboardTest, ReadersNameEachControlByItsPaintedPrompt)
{
    // One painted prompt covers both boxes of a pair, so the year and price names add "（から）" or
    // "（まで）" to tell them apart. The two clickable labels read as links.
    const struct {
        QWidget *control;
        QAccessible::Role role;
        QString name;
    } controls[] = {
        {panel->KeywordEdit, QAccessible::EditableText, QStringLiteral("キーワードを入力してください")},
        {panel->RunButton, QAccessible::Button, QStringLiteral("検索")},
        {panel->GenreBox, QAccessible::ComboBox, QStringLiteral("ゲームのジャンルを入力してください")},
        {panel->PlatformBox, QAccessible::ComboBox, QStringLiteral("機種を入力してください")},
        {panel->YearFromBox, QAccessible::ComboBox, QStringLiteral("発売年を入力してください（から）")},
        {panel->YearToBox, QAccessible::ComboBox, QStringLiteral("発売年を入力してください（まで）")},
        {panel->PriceFromBox, QAccessible::ComboBox, QStringLiteral("価格を入力してください（から）")},
        {panel->PriceToBox, QAccessible::ComboBox, QStringLiteral("価格を入力してください（まで）")},
        {panel->VideoCheck, QAccessible::CheckBox, QStringLiteral("映像")},
        {panel->ClearLabel, QAccessible::Link, QStringLiteral("新規に検索を開始するにはここをクリックしてください。")},
        {page->BackLabel, QAccessible::Link, QStringLiteral("タイトルに戻る")},
    };
    for (const auto &entry : controls) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(entry.control);
        // Checked first because the lines below use the pointer.
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->role(), entry.role) << entry.name.toStdString();
        EXPECT_EQ(reader->text(QAccessible::Name), entry.name);
    }

    // A choice box's value is the chosen item.
    QAccessibleInterface *genre = QAccessible::queryAccessibleInterface(panel->GenreBox);
    EXPECT_EQ(genre->text(QAccessible::Value), QStringLiteral("指定なし"));
    panel->GenreBox->setCurrentIndex(3);
    // Only the value follows the choice; the name, checked next, stays the prompt.
    EXPECT_EQ(genre->text(QAccessible::Value), Cp932ToQString(GenreNames[3]));
    EXPECT_EQ(genre->text(QAccessible::Name), QStringLiteral("ゲームのジャンルを入力してください"));

    // The painted texts themselves: the prompts and the heading.
    QAccessibleInterface *prompts = QAccessible::queryAccessibleInterface(panel->BackBox());
    // The children stand in the order the prompts are painted, so child 2 is the platform prompt
    // and child 7 the last one. The count is asserted first so that those indexes exist.
    ASSERT_EQ(prompts->childCount(), 8);
    EXPECT_EQ(prompts->child(2)->text(QAccessible::Name), QStringLiteral("機種を入力してください"));
    EXPECT_EQ(prompts->child(7)->text(QAccessible::Name), QStringLiteral("映像"));
    // Accessible rectangles are in screen coordinates, so the prompt's painted place, (10, 110) in
    // the panel, is mapped to the screen before comparing.
    const QPoint prompt = panel->BackBox()->mapToGlobal(QPoint(10, 110));
    EXPECT_EQ(prompts->child(2)->rect().topLeft(), prompt);
    QAccessibleInterface *heading = QAccessible::queryAccessibleInterface(page->Header()->BackBox());
    ASSERT_EQ(heading->childCount(), 1);
    EXPECT_EQ(heading->child(0)->text(QAccessible::Name), QStringLiteral("ゲーム検索"));
}

}  // namespace
