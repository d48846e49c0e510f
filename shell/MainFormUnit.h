// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: toolbar, menus, the working title list, the five pages.

#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

class QAction;
class QDialog;
class QFrame;
class QMenu;
class TBMPPage;
class TDisc;
class TMenuBar;
class TDetailPage;
class TRecentDiscMenu;
class TScrollPage;
class TSearchOptions;
class TSearchPage;
class TSoftListPage;
class TTitlePage;
class TToolbarButton;
struct TOpenedDisc;

// The five pages, numbered in the order the window creates them.
enum TPageNumber : uint8_t { TitlePageNumber, SearchPageNumber, ListPageNumber, DetailPageNumber, PackagePageNumber };

class TMainForm : public QWidget {
public:
    // Over the catalog softs of the disc; softs must outlive the window,
    // which replaces it with the catalog of another disc opened.
    TMainForm(TSofts &softs, const std::shared_ptr<const TDisc> &disc);
    ~TMainForm() override;

    // The only place where the page in front changes; the focus goes to
    // the page that comes to the front. The pages from the title list on
    // wait for a catalog still being read, as a search does.
    void ShowPage(TPageNumber n);
    void RunSearch();
    TScrollPage *FrontPage() const;
    // Opens the disc at path and shows it as a fresh start would; a disc
    // that does not open leaves the shown one as it is, and says why.
    void OpenDisc(const std::filesystem::path &path);
    // Shows the disc in place of the one shown: its catalog replaces the
    // window's, and the pages, the working list and the criteria start
    // afresh on the title page. The window keeps its place and size.
    void ShowDisc(TOpenedDisc disc);
    // The version window that N5 shows modally; without one N5 does
    // nothing.
    void SetVersionWindow(QDialog *window);

    void PrevButtonClick();
    void NextButtonClick();
    void SearchButtonClick();
    void Open1Click();
    void Export1Click();
    void Exit1Click();
    void Undo1Click();
    void Copy1Click();
    void Cut1Click();
    void Paste1Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N5Click();

protected:
    // The wheel over any widget of this window scrolls the page in front.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The window's parts as tests, the soak and the walk timing see them
    // (tests/support/MainFormProbe.h).
    friend class TMainFormProbe;

    void CreateComponents();
    void CreatePages(const TSofts &softs, const std::shared_ptr<const TDisc> &disc);
    void CreateShortcuts();
    // Centres the window's outer frame on the screen.
    void FormCreate();
    void FormMouseWheel(Qt::KeyboardModifiers modifiers, int wheelDelta);
    void SortWorkList(TSoftOrdering ordering);
    // Makes the working list the titles the criteria find; false when the
    // user cancelled a search of the descriptions, the list then as it was.
    bool FilterWorkList(const TFilterRec &criteria);
    // A switch of the search turned on the title list searches again.
    void SearchOptionsChanged();
    // The outer size (780 × 540 at creation, at least 600 × 400) includes
    // the window manager's frame, which is known only after the window shows.
    void FollowFrame();

    // Waits, with the busy cursor, for the titles a load still reads; false
    // when their reading failed (the program then says why and ends).
    bool WaitForCatalog() const;

    // Components, by the names the handlers use.
    QFrame *ToolPanel = nullptr;
    QFrame *ToolBevel = nullptr;
    TToolbarButton *FileButton = nullptr;
    TToolbarButton *EditButton = nullptr;
    TToolbarButton *ViewButton = nullptr;
    TToolbarButton *HelpButton = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Bevel1 = nullptr;
    TToolbarButton *PrevButton = nullptr;
    TToolbarButton *NextButton = nullptr;
    TToolbarButton *SearchButton = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    QAction *Open1 = nullptr;
    TRecentDiscMenu *RecentMenu = nullptr;
    QAction *Export1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Undo1 = nullptr;
    QAction *Copy1 = nullptr;
    QAction *Cut1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *N5 = nullptr;
    // The search's switches, after the orders of the View menu.
    TSearchOptions *SearchOptions = nullptr;
    // The four menu buttons as a menu bar, for the keyboard and for readers.
    TMenuBar *MenuBar = nullptr;
    // Keyboard paths, on the window: Alt+Left and Alt+Right (as the mouse's
    // back and forward buttons) press Prev and Next, Ctrl+F Search; Enter
    // on the title page starts; on the detail page Ctrl+PageUp and
    // Ctrl+PageDown step through the list, Escape stops a movie.
    QAction *BackAction = nullptr;
    QAction *ForwardAction = nullptr;
    QAction *SearchAction = nullptr;
    QAction *StartAction = nullptr;
    QAction *PrevTitleAction = nullptr;
    QAction *NextTitleAction = nullptr;
    QAction *StopMovieAction = nullptr;
    // The client area below the two bars; the pages' parent.
    QWidget *PageArea = nullptr;

    std::unique_ptr<TSoftList> WorkList;
    TFilterRec Criteria;
    TSoftListPage *SoftListPage = nullptr;
    TSearchPage *SearchPage = nullptr;
    TDetailPage *DetailPage = nullptr;
    TTitlePage *TitlePage = nullptr;
    TBMPPage *BMPPage = nullptr;
    TPageNumber PageIndex = TitlePageNumber;
    // The five pages, owned here rather than by their parent: declared after
    // the working list they read, they go before it.
    std::array<std::unique_ptr<TScrollPage>, 5> Pages;

    TSofts &catalog_;
    QPointer<QDialog> versionWindow_;
    QSize frame_;  // outer size minus client size
    bool outerSizeApplied_ = false;
};

// The program's main window, created at start.
extern TMainForm *MainForm;
