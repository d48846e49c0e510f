// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Another disc opened in the running window, from the File menu's 開く… or
// its recent discs: the catalog and every page start afresh, as at a fresh
// start, in the window as it stands; a disc that fails leaves all as it was.

#include "shell/MainFormUnit.h"

#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"
#include "shell/DiscOpening.h"
#include "shell/RecentDiscMenu.h"
#include "shell/ToolbarButton.h"
#include "tests/shell/ShellTestDiscs.h"
#include "tests/support/GatedSource.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/MediaClips.h"
#include "tests/support/TestImage.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

class DiscSwitchingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetRecentDiscs();
        SetErrorReportSink([this](const QString &message) { reports << message; });

        TRecordFields withMovie;
        withMovie.Title = Sjis("テニス物語");
        withMovie.MediaFiles = "01.AVI";
        TRecordFields golf, tennis, baseball;
        golf.Title = Sjis("ゴルフ");
        tennis.Title = Sjis("テニス大会");
        baseball.Title = Sjis("野球");
        folder.Write("first/DBFile", BuildCatalog({withMovie, golf, tennis, baseball}));
        folder.Write("first/avi/01.AVI", ClipBytes(TClipKind::Cinepak));
        second = WriteDisc(folder, "second", {"一", "二", "三"});

        std::optional<TOpenedDisc> disc = OpenDiscAt(first());
        ASSERT_TRUE(disc);
        firstDisc = disc->Disc;
        Softs = std::move(disc->Catalog);
        form.emplace(Softs, disc->Disc);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*form));
    }

    void TearDown() override
    {
        form.reset();
        std::istringstream nothing;
        Softs.LoadFromStream(nothing);
    }

    fs::path first() const { return folder / "first"; }

    std::vector<int> ListedTitles() const
    {
        std::vector<int> titles;
        for (int row = 0; row < Probe().SoftListPage()->RowCount(); ++row)
            titles.push_back(Probe().SoftListPage()->TitleIndexOfRow(row));
        return titles;
    }

    // A search, a re-sort, a title open with its movie playing and its
    // covers loaded: state of the first disc on every page.
    void UseTheFirstDisc()
    {
        TSearchPanel &search = *Probe().SearchPage()->Panel();
        search.KeywordEdit->setText(QStringLiteral("テニス"));
        search.PlatformBox->setCurrentIndex(1);
        search.VideoCheck->setChecked(true);
        search.VideoCheck->setChecked(false);
        form->RunSearch();
        Probe().N3()->trigger();
        ASSERT_EQ(ListedTitles(), (std::vector<int>{0, 2}));
        Probe().SoftListPage()->OnSelectTitle(Probe().SoftListPage(), 0);
        TMediaPanel &media = *Probe().DetailPage()->Panel()->MediaPanel();
        ASSERT_EQ(media.Buttons().size(), 1u);
        media.Buttons()[0]->Click();
        ASSERT_TRUE(WaitUntil([&] { return media.Player()->Mode() == TMediaMode::Playing; }));
        Probe().BMPPage()->LoadSoft(0);
        ASSERT_EQ(Probe().PageIndex(), DetailPageNumber);
    }

    // The window shows the second disc as it would right after a start on it.
    void ExpectAFreshStartOnTheSecondDisc(const QRect &place) { ExpectAFreshStartOnTheSecondDisc(place, second); }
    // ... opened from `opened`, its folder or an image of it.
    void ExpectAFreshStartOnTheSecondDisc(const QRect &place, const fs::path &opened)
    {
        ASSERT_EQ(Softs.Count(), 3);
        EXPECT_EQ(Softs.Items(2).Title, Sjis("三"));
        EXPECT_EQ(Probe().PageIndex(), TitlePageNumber);
        const TScrollPage *const byNumber[] = {Probe().TitlePage(), Probe().SearchPage(), Probe().SoftListPage(),
                                               Probe().DetailPage(), Probe().BMPPage()};
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(Probe().PageArea()->Page(n), byNumber[n]) << n;
            EXPECT_EQ(Probe().PageArea()->Page(n)->parentWidget(), Probe().PageArea()) << n;
            EXPECT_EQ(Probe().PageArea()->Page(n)->geometry(), Probe().PageArea()->rect()) << n;
            EXPECT_EQ(Probe().PageArea()->Page(n)->isVisible(), n == 0) << n;
        }
        EXPECT_EQ(form->FrontPage(), Probe().TitlePage());
        // The old pages are gone, not hidden.
        EXPECT_EQ(Probe().PageArea()->findChildren<TScrollPage *>(Qt::FindDirectChildrenOnly).size(), 5);
        EXPECT_FALSE(Probe().PrevButton()->isEnabled());
        EXPECT_FALSE(Probe().ViewButton()->isEnabled());
        EXPECT_FALSE(Probe().EditButton()->isEnabled());

        EXPECT_TRUE(form->Session().Criteria().Keyword.empty());
        EXPECT_EQ(form->Session().Criteria().PlatformFilter, 0);
        EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 1, 2}));
        TSearchPanel &search = *Probe().SearchPage()->Panel();
        EXPECT_TRUE(search.KeywordEdit->text().isEmpty());
        EXPECT_EQ(search.PlatformBox->currentIndex(), 0);
        EXPECT_FALSE(search.VideoCheck->isChecked());
        EXPECT_EQ(Probe().DetailPage()->SoftNo(), 0);
        EXPECT_NE(Probe().DetailPage()->Panel()->MediaPanel()->Player()->Mode(), TMediaMode::Playing);
        EXPECT_TRUE(Probe().BMPPage()->Panel()->FrontPicture.isNull());
        EXPECT_EQ(Probe().SoftListPage()->TitleMeasurements(), 0);

        // The window did not move or change its size.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->geometry(), place);

        // Every path of the window leads to the new pages: Enter starts a
        // search, and the list measures the new disc's titles.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*form));
        QTest::keyClick(Probe().TitlePage(), Qt::Key_Return);
        EXPECT_EQ(Probe().PageIndex(), SearchPageNumber);
        Probe().NextButton()->click();
        EXPECT_EQ(Probe().PageIndex(), ListPageNumber);
        Probe().SoftListPage()->Content()->repaint();
        EXPECT_EQ(Probe().SoftListPage()->TitleMeasurements(), 3);

        EXPECT_EQ(RecentDiscs().front(), PathText(opened));
    }

    TTempFolder folder;
    fs::path second;
    std::weak_ptr<const TDisc> firstDisc;
    QStringList reports;
    std::optional<TMainForm> form;
    TMainFormProbe Probe() const { return TMainFormProbe(*form); }
};

// Escape, a key of the detail page's own, stops the movie playing there,
// as a second click on its button does.
TEST_F(DiscSwitchingTest, EscapeOnTheDetailPageStopsItsMovie)
{
    UseTheFirstDisc();
    TMediaPanel &media = *Probe().DetailPage()->Panel()->MediaPanel();
    ASSERT_TRUE(media.Buttons()[0]->Down());
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &*form, Qt::Key_Escape);
    EXPECT_FALSE(media.Buttons()[0]->Down());
    EXPECT_EQ(media.Player()->Mode(), TMediaMode::Closed);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(DiscSwitchingTest, OpenFromTheMenuReplacesEverythingAsAFreshStartWould)
{
    UseTheFirstDisc();
    const QRect place = form->geometry();
    WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) {
        EXPECT_EQ(dialog.parentWidget(), &*form);
        dialog.RecentList->setFocus();
        QTest::keyClick(dialog.RecentList, Qt::Key_Return);  // the newest: the first disc
    });
    Probe().Open1()->trigger();
    EXPECT_EQ(Softs.Count(), 4);  // the same disc opened again starts afresh too
    EXPECT_EQ(Probe().PageIndex(), TitlePageNumber);
    EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 1, 2, 3}));

    UseTheFirstDisc();
    WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) { TypeInFileDialog(dialog, second); });
    Probe().Open1()->trigger();
    ExpectAFreshStartOnTheSecondDisc(place);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

// An image opens in the running window as a folder does, and the disc shown
// before is let go with the pages that read it: a movie was playing from it.
TEST_F(DiscSwitchingTest, AnImageOpensFromTheMenuAndTheDiscBeforeIsLetGo)
{
    UseTheFirstDisc();
    const QRect place = form->geometry();
    const fs::path image = folder / "second.iso";
    WriteTestImage(second, image);
    ASSERT_FALSE(firstDisc.expired());
    WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) { TypeInFileDialog(dialog, image); });
    Probe().Open1()->trigger();
    ExpectAFreshStartOnTheSecondDisc(place, image);
    EXPECT_TRUE(firstDisc.expired());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(DiscSwitchingTest, ARecentDiscOpensFromTheSubmenu)
{
    UseTheFirstDisc();
    const QRect place = form->geometry();
    TRecentDiscs().Add(second);
    TRecentDiscs().Add(first());
    Probe().FileMenu()->aboutToShow();  // lists the discs as the menu opens
    const QList<QAction *> discs = Probe().RecentMenu()->actions();
    ASSERT_EQ(discs.size(), 2);
    discs[1]->trigger();
    ExpectAFreshStartOnTheSecondDisc(place);
}

TEST_F(DiscSwitchingTest, ADiscThatFailsLeavesTheShownOneAsItIs)
{
    UseTheFirstDisc();
    form->ShowPage(ListPageNumber);
    const std::vector<TScrollPage *> pages = Probe().PageArea()->Pages();
    const QStringList recent = RecentDiscs();
    folder.Write("broken/DBFile", std::string(100, '\0'));
    fs::create_directories(folder / "no disc");
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    folder.Write("bad record/DBFile", BuildCatalog({badGenre}));

    for (const char *name : {"no disc", "bad record", "nowhere"}) {
        reports.clear();
        form->OpenDisc(folder / name);
        ASSERT_EQ(reports.size(), 1) << name;
        EXPECT_TRUE(reports[0].contains(PathText(folder / name / "DBFile"))) << reports[0].toStdString();
        EXPECT_EQ(Softs.Count(), 4) << name;
        EXPECT_EQ(Probe().PageArea()->Pages(), pages) << name;
        EXPECT_EQ(Probe().PageIndex(), ListPageNumber) << name;
        EXPECT_EQ(form->Session().Criteria().Keyword, Sjis("テニス")) << name;
        EXPECT_EQ(ListedTitles(), (std::vector<int>{0, 2})) << name;
        EXPECT_EQ(Probe().DetailPage()->SoftNo(), 0) << name;
        EXPECT_EQ(RecentDiscs(), recent) << name;
    }
    // An empty catalog is a disc of no titles, and opens.
    form->OpenDisc(folder / "broken");
    EXPECT_EQ(Softs.Count(), 0);
}

// The disc started on has its titles read while the window shows. A disc
// opened meanwhile replaces it whole: the reading stops (the replacing waits
// for it) and the window shows the new disc alone, as after a fresh start.
TEST_F(DiscSwitchingTest, ADiscOpenedWhileTheStartingDiscIsReadReplacesItAlone)
{
    TRecordFields title, badGenre;
    title.Title = Sjis("テニス物語");
    badGenre.Genre = 20;  // no genre text and no table entry
    auto gated = std::make_shared<TGatedSource>(BuildCatalog({title, title, badGenre}));
    form.reset();
    Softs.StartLoadFromSource(gated, {});
    form.emplace(Softs, OpenDisc(first()));  // its pictures and movies; the titles are the gated ones
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&*form));
    const QRect place = form->geometry();
    ASSERT_TRUE(Softs.Loading());

    // The reading waits at its gate until the disc is being replaced.
    std::thread opener([&gated] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gated->Open();
    });
    form->OpenDisc(second);
    opener.join();
    QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
    ExpectAFreshStartOnTheSecondDisc(place);
}

TEST_F(DiscSwitchingTest, TheFileMenuOpensDiscsFromTheKeyboardAndIsNamedForReaders)
{
    // Before 終了 (the captions are checked with the other menus').
    ASSERT_EQ(Probe().FileMenu()->actions().size(), 5);
    EXPECT_EQ(Probe().FileMenu()->actions()[0], Probe().Open1());
    EXPECT_EQ(Probe().FileMenu()->actions()[1], Probe().RecentMenu()->menuAction());
    EXPECT_EQ(Probe().FileMenu()->actions()[2]->text(), QStringLiteral("検索結果を書き出す…"));
    EXPECT_TRUE(Probe().FileMenu()->actions()[3]->isSeparator());
    EXPECT_EQ(Probe().FileMenu()->actions()[4], Probe().Exit1());
    EXPECT_EQ(Probe().Open1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(Probe().FileMenu());
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->childCount(), 2);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), QStringLiteral("開く…"));
    EXPECT_EQ(menu->child(1)->text(QAccessible::Name), QStringLiteral("最近使ったディスク"));

    bool asked = false;
    WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) {
        asked = true;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return asked && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(Softs.Count(), 4);  // cancelled: the disc stays
}

// The submenu on its own, with the look of its items at hand.
class TRecentMenuUnderTest : public TRecentDiscMenu {
public:
    using TRecentDiscMenu::TRecentDiscMenu;

    bool LooksEnabled(QAction *action, bool underThePointer)
    {
        setActiveAction(underThePointer ? action : nullptr);
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.state & QStyle::State_Enabled;
    }
};

TEST_F(DiscSwitchingTest, TheSubmenuListsTheRecentDiscsAGoneOneGreyedAndDroppedWhenChosen)
{
    ForgetRecentDiscs();
    TRecentMenuUnderTest menu(nullptr);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.menuAction()->isEnabled());  // nothing to choose

    const fs::path ampersand = WriteDisc(folder, "R&D", {"研究"});
    TRecentDiscs().Add(first());
    TRecentDiscs().Add(folder / "gone.cue");
    TRecentDiscs().Add(ampersand);
    menu.Refresh();
    EXPECT_TRUE(menu.menuAction()->isEnabled());
    const QList<QAction *> discs = menu.actions();
    ASSERT_EQ(discs.size(), 3);
    // Shown by their paths, newest first, as a reader hears them too.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&menu);
    const fs::path paths[] = {ampersand, folder / "gone.cue", first()};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(reader->child(k)->text(QAccessible::Name), PathText(paths[k])) << k;
        EXPECT_TRUE(discs[k]->isEnabled()) << k;
        EXPECT_EQ(menu.LooksEnabled(discs[k], false), k != 1) << k;
        EXPECT_TRUE(menu.LooksEnabled(discs[k], true)) << k;  // highlighted where the choice stands
    }

    QStringList chosen;
    menu.OnChooseDisc = [&](QObject *sender, const QString &disc) {
        EXPECT_EQ(sender, &menu);
        chosen << disc;
    };
    discs[1]->trigger();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(reports, QStringList({MessageText(TMessage::RecentDiscGone, {PathText(folder / "gone.cue")})}));
    EXPECT_EQ(RecentDiscs(), QStringList({PathText(ampersand), PathText(first())}));
    discs[0]->trigger();
    EXPECT_EQ(chosen, QStringList({PathText(ampersand)}));
    menu.Refresh();
    EXPECT_EQ(menu.actions().size(), 2);
}

}  // namespace
