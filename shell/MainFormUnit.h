#pragma once
// The main window: toolbar, menus, the working title list, the five pages.

#include "catalog/FilterRec.h"
#include "catalog/SoftUnit.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

class QAction;
class QFrame;
class QMenu;
class TBMPPage;
class TDetailPage;
class TScrollPage;
class TSearchPage;
class TSoftListPage;
class TTitlePage;
class TToolbarButton;

class TMainForm : public QWidget {
public:
    // Over the catalog softs of the disc in discRoot; softs must outlive the
    // window.
    TMainForm(const TSofts &softs, const std::filesystem::path &discRoot);
    ~TMainForm() override;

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
    // The client area below the two bars; the pages' parent.
    QWidget *PageArea = nullptr;

    std::unique_ptr<TSoftList> WorkList;
    TFilterRec Criteria;
    TSoftListPage *SoftListPage = nullptr;
    TSearchPage *SearchPage = nullptr;
    TDetailPage *DetailPage = nullptr;
    TTitlePage *TitlePage = nullptr;
    TBMPPage *BMPPage = nullptr;
    uint8_t PageIndex = 0;
    std::array<TScrollPage *, 5> Pages{};

    // The only place where the page in front changes.
    void ShowPage(int n);
    void RunSearch();
    TScrollPage *FrontPage() const;
    bool MatchesFilter(const TSoft &title) const;

    void PrevButtonClick();
    void NextButtonClick();
    void SearchButtonClick();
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
    void CreateComponents();
    void CreatePages(const TSofts &softs, const std::filesystem::path &discRoot);
    // Centres the window's outer frame on the screen.
    void FormCreate();
    void FormMouseWheel(Qt::KeyboardModifiers shift, int wheelDelta);
    void SortWorkList(const TSoftCompare &compare);
    // The outer size (780 × 540 at creation, at least 600 × 400) includes
    // the window manager's frame, which is known only after the window shows.
    void FollowFrame();

    QSize frame_;  // outer size minus client size
    bool outerSizeApplied_ = false;
};

// The program's main window, created at start.
extern TMainForm *MainForm;
