// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: toolbar, menus and the five pages, wired to the browsing
// session they show.

#include "shell/BrowsingSession.h"
#include "shell/OuterFrame.h"

#include <QPointer>
#include <QWidget>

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
class TPageStack;
class TRecentDiscMenu;
class TScrollPage;
class TSearchOptions;
class TSearchPage;
class TSoftListPage;
class TTitlePage;
class TToolbarButton;
struct TOpenedDisc;

class TMainForm : public QWidget {
public:
    // Over the catalog softs of the disc; softs must outlive the window,
    // which replaces it with the catalog of another disc opened.
    TMainForm(TSofts &softs, const std::shared_ptr<const TDisc> &disc);
    ~TMainForm() override;

    // What the window shows: the disc, the working list, the page in front.
    const TBrowsingSession &Session() const { return session_; }
    // Brings the page to the front, the focus to it (TBrowsingSession::ShowPage).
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
    // The pages over the session's catalog, working list and disc.
    void CreatePages();
    void CreateShortcuts();
    // The window follows what the session tells.
    void ConnectSession();
    void PageChanged(TPageNumber from, TPageNumber to);
    void ListChanged(TListEvent event);
    // A switch of the search turned on the title list searches again.
    void SearchOptionsChanged();

    // 780 × 540 at creation, at least 600 × 400, the frame included.
    TOuterFrame outerFrame_;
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

    TBrowsingSession session_;
    // The client area below the two bars, holding the pages. Declared after
    // the session, whose catalog and working list they read, it goes before it.
    std::unique_ptr<TPageStack> PageArea;
    TSoftListPage *SoftListPage = nullptr;
    TSearchPage *SearchPage = nullptr;
    TDetailPage *DetailPage = nullptr;
    TTitlePage *TitlePage = nullptr;
    TBMPPage *BMPPage = nullptr;

    QPointer<QDialog> versionWindow_;
};

// The program's main window, created at start.
extern TMainForm *MainForm;
