// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu buttons as a menu bar: for the keyboard (F10, a
// lone Alt, Left and Right, the View items' mnemonics and radio marks,
// Ctrl+Q) and for screen readers.
#include "shell/MenuBar.h"

#include "pages/PageAccessibility.h"
#include "pages/SoftListPageUnit.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "shell/MainFormUnit.h"
#include "shell/ToolbarButton.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageTestSupport.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MenuBarTest : public ::testing::Test {
protected:
    // As at start: readers' interfaces before any window.
    static void SetUpTestSuite()
    {
        InstallAccessibility();
        InstallMenuBarAccessibility();
    }

    static bool LoadTitles()
    {
        LoadCatalog({Record("B", 3000), Record("A", 1000), Record("C", 2000)});
        return true;
    }

    static TRecordFields Record(const std::string &title, int price)
    {
        TRecordFields record;
        record.Title = title;
        record.Price = price;
        return record;
    }

    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void TearDown() override
    {
        for (QMenu *menu : {probe.FileMenu(), probe.EditMenu(), probe.ViewMenu(), probe.HelpMenu()})
            menu->hide();
    }

    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // The open menu, and the item it is on.
    QMenu *OpenMenu() const
    {
        for (QMenu *menu : {probe.FileMenu(), probe.EditMenu(), probe.ViewMenu(), probe.HelpMenu()})
            if (menu->isVisible())
                return menu;
        return nullptr;
    }

    bool loaded = LoadTitles();
    QTemporaryDir emptyDisc;
    TMainForm form{Softs, OpenDisc(emptyDisc.path().toStdString())};
    const TMainFormProbe probe{form};
};

TEST_F(MenuBarTest, F10AndALoneAltOpenTheFirstMenuOnItsFirstItem)
{
    for (const auto &open : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers()},
                             std::pair{Qt::Key_Alt, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        SCOPED_TRACE(QKeySequence(open.first).toString().toStdString());
        Type(open.first, open.second);
        ASSERT_EQ(OpenMenu(), probe.FileMenu());
        EXPECT_EQ(probe.FileMenu()->activeAction(), probe.Open1());
        EXPECT_TRUE(probe.FileButton()->isDown());
        QTest::keyClick(probe.FileMenu(), Qt::Key_Escape);
        EXPECT_EQ(OpenMenu(), nullptr);
        EXPECT_FALSE(probe.FileButton()->isDown());
    }

    // Alt as part of a shortcut opens nothing: Alt+Right goes on a page.
    Type(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(probe.PageIndex(), SearchPageNumber);
}

TEST_F(MenuBarTest, LeftAndRightGoFromMenuToMenuPastTheDisabledOnes)
{
    // On the title page the Edit and View menus are disabled.
    Type(Qt::Key_F10);
    const struct {
        Qt::Key key;
        QMenu *opens;
    } steps[] = {
        {Qt::Key_Right, probe.HelpMenu()}, {Qt::Key_Right, probe.FileMenu()}, {Qt::Key_Left, probe.HelpMenu()}};
    for (const auto &step : steps) {
        QTest::keyClick(OpenMenu(), step.key);
        QCoreApplication::processEvents();
        ASSERT_EQ(OpenMenu(), step.opens);
        EXPECT_EQ(OpenMenu()->activeAction(), OpenMenu()->actions().first());
    }
    QTest::keyClick(OpenMenu(), Qt::Key_Escape);

    // On the list page the View menu is in the row.
    form.ShowPage(ListPageNumber);
    Type(Qt::Key_F10);
    QTest::keyClick(OpenMenu(), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenMenu(), probe.ViewMenu());
}

// Right on an item with a menu of its own opens that menu; on any other
// item it goes on to the next menu.
TEST(MenuBarSubmenuTest, RightOpensAnItemsOwnMenu)
{
    QWidget window;
    auto *panel = new QFrame(&window);
    QMenu first;
    QMenu second;
    QMenu inner(QStringLiteral("中"));
    inner.addAction(QStringLiteral("奥"));
    QAction *withMenu = first.addMenu(&inner);
    QAction *plain = first.addAction(QStringLiteral("普通"));
    second.addAction(QStringLiteral("次"));
    auto *a = new TToolbarButton(QStringLiteral("一(&A)"), panel);
    auto *b = new TToolbarButton(QStringLiteral("二(&B)"), panel);
    a->SetDropDownMenu(&first);
    b->SetDropDownMenu(&second);
    b->move(60, 0);
    auto *bar = new TMenuBar(panel, {a, b});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    bar->OpenMenu(0);
    QCoreApplication::processEvents();
    const struct {
        QAction *item;
        bool firstStays;
        QMenu *opened;
    } presses[] = {{withMenu, true, &inner}, {plain, false, &second}};
    for (const auto &press : presses) {
        first.setActiveAction(press.item);
        QTest::keyClick(&first, Qt::Key_Right);
        QCoreApplication::processEvents();
        EXPECT_EQ(first.isVisible(), press.firstStays) << press.item->text().toStdString();
        EXPECT_TRUE(press.opened->isVisible()) << press.item->text().toStdString();
        press.opened->hide();
    }
}

TEST_F(MenuBarTest, AMenuTheMouseOpensStartsOnNoItem)
{
    ShowFocusCues(true);
    // The button's own menu runs until it closes: it is looked at and
    // closed from within.
    bool shown = false;
    QAction *active = probe.Exit1();
    QMetaObject::invokeMethod(
        probe.HelpMenu(),
        [&] {
            QCoreApplication::processEvents();
            shown = probe.HelpMenu()->isVisible();
            active = probe.HelpMenu()->activeAction();
            probe.HelpMenu()->hide();
        },
        Qt::QueuedConnection);
    QTest::mouseClick(probe.HelpButton(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(active, nullptr);
    EXPECT_FALSE(FocusCuesShown());
}

TEST_F(MenuBarTest, ViewItemsCarryMnemonicsAndARadioMarkForTheOrder)
{
    form.ShowPage(ListPageNumber);
    for (QAction *order : {probe.N1(), probe.N2(), probe.N3(), probe.N4()}) {
        EXPECT_TRUE(order->isCheckable());
        EXPECT_FALSE(order->isChecked());
        EXPECT_FALSE(QKeySequence::mnemonic(order->text()).isEmpty()) << order->text().toStdString();
        EXPECT_EQ(order->actionGroup(), probe.N1()->actionGroup());
    }
    EXPECT_TRUE(probe.N1()->actionGroup()->isExclusive());

    probe.N3()->trigger();
    EXPECT_TRUE(probe.N3()->isChecked());
    probe.N2()->trigger();
    EXPECT_TRUE(probe.N2()->isChecked());
    EXPECT_FALSE(probe.N3()->isChecked());
    // A search's result comes in catalog order: no order is marked.
    form.RunSearch();
    for (QAction *order : {probe.N1(), probe.N2(), probe.N3(), probe.N4()})
        EXPECT_FALSE(order->isChecked());

    // The mnemonic chooses the item in the open menu.
    Type(Qt::Key_F10);
    QTest::keyClick(OpenMenu(), Qt::Key_Right);  // past the disabled Edit menu
    ASSERT_EQ(OpenMenu(), probe.ViewMenu());
    // Opened from the keyboard, the items show their letters.
    EXPECT_EQ(probe.N3()->text(), QStringLiteral("価格順に並べ替え(&R)"));
    QTest::keyClick(probe.ViewMenu(), Qt::Key_R);
    EXPECT_TRUE(probe.N3()->isChecked());
    EXPECT_EQ(probe.SoftListPage()->TitleIndexOfRow(0), 1);  // by price: A, C, B
}

TEST_F(MenuBarTest, CtrlQEndsTheProgram)
{
    EXPECT_EQ(probe.Exit1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    Type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MenuBarTest, ReadersFindAMenuBarOfMenusWithTheirShortcuts)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Sorvanto大百科"));

    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(probe.ToolPanel());
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    EXPECT_FALSE(bar->text(QAccessible::Name).isEmpty());
    ASSERT_EQ(bar->childCount(), 4);
    const struct {
        QString name;
        QString shortcut;
        QMenu *menu;
    } menus[] = {{QStringLiteral("ファイル(F)"), QStringLiteral("Alt+F"), probe.FileMenu()},
                 {QStringLiteral("編集(E)"), QStringLiteral("Alt+E"), probe.EditMenu()},
                 {QStringLiteral("表示(V)"), QStringLiteral("Alt+V"), probe.ViewMenu()},
                 {QStringLiteral("ヘルプ(H)"), QStringLiteral("Alt+H"), probe.HelpMenu()}};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface *item = bar->child(i);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), menus[i].name);
        EXPECT_EQ(item->text(QAccessible::Accelerator), menus[i].shortcut);
        EXPECT_EQ(bar->indexOfChild(item), i);
        ASSERT_EQ(item->childCount(), 1);
        EXPECT_EQ(item->child(0)->object(), menus[i].menu);
    }
    // The menus' items read with their roles and shortcuts, as Qt's do.
    QAccessibleInterface *file = bar->child(0)->child(0);
    QAccessibleInterface *exit = file->child(file->childCount() - 1);
    EXPECT_EQ(exit->role(), QAccessible::MenuItem);
    EXPECT_EQ(exit->text(QAccessible::Name), QStringLiteral("終了"));
    EXPECT_EQ(exit->text(QAccessible::Accelerator), QStringLiteral("Ctrl+Q"));

    // A disabled menu cannot be opened; an enabled one opens by its action.
    EXPECT_TRUE(bar->child(1)->state().disabled);
    EXPECT_TRUE(bar->child(1)->actionInterface()->actionNames().isEmpty());
    bar->child(3)->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenMenu(), probe.HelpMenu());
    EXPECT_TRUE(bar->child(3)->state().expanded);
}

}  // namespace
