// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MainFormUnit.h"

#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/ScreenCursor.h"
#include "shell/DiscOpening.h"
#include "shell/ListExport.h"
#include "shell/MenuBar.h"
#include "shell/NavigationIcons.h"
#include "shell/OpenDiscDialog.h"
#include "shell/OuterFrame.h"
#include "shell/PageStack.h"
#include "shell/RecentDiscMenu.h"
#include "shell/SearchOptions.h"
#include "shell/SearchProgress.h"
#include "shell/ToolbarButton.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/MenuKeyCues.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <optional>
#include <utility>

// Builds the main window and passes control between its widgets and the browsing session. Clicks,
// menu items and page callbacks call session_, some through ShowPage or RunSearch; the session
// answers through the callbacks set in ConnectSession, which change the page in front, the buttons
// and the sort marks. Construction has a fixed order: components first, as the later steps use the
// buttons and the page stack, then callbacks and pages, then the first ShowPage. Another disc
// takes the same path: OnDiscClose clears the stack and OnDiscOpen runs CreatePages again, so the
// page pointers change while the window lives.
TMainForm *MainForm = nullptr;

namespace {

const QSize OuterSize(780, 540);
const QSize MinimumOuterSize(600, 400);

// The height is fixed and the width is left to the layout, so a bar spans the window at any size.
QFrame *RaisedPanel(QWidget *parent, int height)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setFixedHeight(height);
    return panel;
}

// No layout manages the bevel: geometry is in the parent's coordinates and stays as given. Both
// callers leave 3 pixels above and below: 3 + 18 + 3 fills the 24 of ToolPanel, 3 + 38 + 3 the 44
// of Panel1.
QFrame *RaisedBevel(QWidget *parent, const QRect &geometry)
{
    auto *bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    return bevel;
}

}  // namespace

TMainForm::TMainForm(TSofts &softs, const std::shared_ptr<const TDisc> &disc)
    : outerFrame_(*this, OuterSize, MinimumOuterSize), session_(softs, disc)
{
    setWindowTitle(QStringLiteral("Sorvanto大百科"));
    setFont(WindowFont());

    CreateComponents();
    ConnectSession();
    CreatePages();
    CreateShortcuts();
    // Needs the callbacks and pages made above: the page is raised and the buttons are set only in
    // PageChanged, which the session reaches through OnPageChange.
    ShowPage(TitlePageNumber);

    // The filter sits on the application because wheel and button events go to the child widget
    // under the pointer; here they are seen before that widget gets them.
    qApp->installEventFilter(this);
    outerFrame_.Centre();
}

TMainForm::~TMainForm()
{
    // Taken off before the members are destroyed: eventFilter reads PageArea, and events can still
    // arrive while widgets go.
    qApp->removeEventFilter(this);
}

// The raw pointers set here own nothing: panels and menus are children of the window, and Qt
// deletes them with it. PageArea is held by a unique_ptr instead and goes earlier, with the
// members.
void TMainForm::CreateComponents()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolPanel = RaisedPanel(this, 24);
    ToolBevel = RaisedBevel(ToolPanel, QRect(3, 3, 3, 18));
    FileButton = new TToolbarButton(QStringLiteral("ファイル(&F)"), ToolPanel);
    FileButton->setGeometry(8, 2, 65, 20);
    EditButton = new TToolbarButton(QStringLiteral("編集(&E)"), ToolPanel);
    EditButton->setGeometry(73, 2, 50, 20);
    ViewButton = new TToolbarButton(QStringLiteral("表示(&V)"), ToolPanel);
    ViewButton->setGeometry(121, 2, 50, 20);
    HelpButton = new TToolbarButton(QStringLiteral("ヘルプ(&H)"), ToolPanel);
    HelpButton->setGeometry(171, 2, 62, 20);
    layout->addWidget(ToolPanel);

    Panel1 = RaisedPanel(this, 44);
    Bevel1 = RaisedBevel(Panel1, QRect(3, 3, 3, 38));
    // button is a reference to the member pointer, so the loop below sets PrevButton, NextButton
    // and SearchButton themselves. left advances by the button width of 50: 8, 58, 108.
    const struct {
        TToolbarButton *&button;
        const char16_t *caption;
        QIcon icon;
        int left;
        std::function<void()> click;
    } navigation[] = {
        {PrevButton, u"前へ", PrevIcon(), 8, [this] { session_.Back(); }},
        {NextButton, u"次へ", NextIcon(), 58, [this] { session_.Forward(); }},
        {SearchButton, u"検索", SearchIcon(), 108, [this] { ShowPage(SearchPageNumber); }},
    };
    for (const auto &entry : navigation) {
        entry.button = new TToolbarButton(QString::fromUtf16(entry.caption), Panel1);
        entry.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        entry.button->setIcon(entry.icon);
        entry.button->setIconSize(QSize(22, 22));
        entry.button->setGeometry(entry.left, 2, 50, 40);
        ConnectReported(entry.button, &QToolButton::clicked, this, entry.click);
    }
    layout->addWidget(Panel1);

    // Each page fills this area and follows its size by itself.
    PageArea = std::make_unique<TPageStack>(this);
    // The stretch of 1 gives the stack all the height the two fixed bars leave: a client area 500
    // high keeps 500 - 24 - 44 = 432 for the pages.
    layout->addWidget(PageArea.get(), 1);

    const auto addItem = [this](QMenu *menu, const char16_t *caption, const std::function<void()> &click) {
        QAction *action = menu->addAction(QString::fromUtf16(caption));
        ConnectReported(action, &QAction::triggered, this, click);
        return action;
    };
    FileMenu = new QMenu(this);
    Open1 = addItem(FileMenu, u"開く…", [this] {
        // An empty answer leaves the shown disc alone.
        if (const std::optional<std::filesystem::path> disc = ChooseDisc(this))
            OpenDisc(*disc);
    });
    Open1->setShortcut(QKeySequence::Open);
    RecentMenu = new TRecentDiscMenu(FileMenu);
    RecentMenu->OnChooseDisc = [this](QObject *, const QString &disc) { OpenDisc(disc.toStdString()); };
    FileMenu->addMenu(RecentMenu);
    // Refreshed each time the File menu is about to show, before the user can reach the submenu.
    ConnectReported(FileMenu, &QMenu::aboutToShow, this, [this] { RecentMenu->Refresh(); });
    Export1 = addItem(FileMenu, u"検索結果を書き出す…", [this] {
        // The export reads each title's record from the catalog, so the wait comes first; if it
        // answers false, no save dialog opens.
        if (session_.WaitForCatalog())
            ExportList(this, session_.Catalog(), session_.WorkList());
    });
    FileMenu->addSeparator();
    Exit1 = addItem(FileMenu, u"終了", [this] { close(); });
    // Ctrl+Q ends the program.
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EditMenu = new QMenu(this);
    // SearchPage is still null here. The handlers read the member when the item is chosen, so they
    // also reach the page made anew for another disc; capturing the pointer's value would break
    // both.
    Undo1 = addItem(EditMenu, u"元に戻す(&U)", [this] { SearchPage->Undo(); });
    Copy1 = addItem(EditMenu, u"コピー(&C)", [this] { SearchPage->Copy(); });
    Cut1 = addItem(EditMenu, u"切り取り(&T)", [this] { SearchPage->Cut(); });
    Paste1 = addItem(EditMenu, u"貼り付け(&P)", [this] { SearchPage->Paste(); });
    // A focused keyword box answers these keys itself; elsewhere they act
    // on it as the menu does.
    Undo1->setShortcut(QKeySequence::Undo);
    Copy1->setShortcut(QKeySequence::Copy);
    Cut1->setShortcut(QKeySequence::Cut);
    Paste1->setShortcut(QKeySequence::Paste);
    ViewMenu = new QMenu(this);
    N1 = addItem(ViewMenu, u"機種順に並べ替え(&P)", [this] { session_.Sort(ComparePlatform); });
    N2 = addItem(ViewMenu, u"発売順に並べ替え(&D)", [this] { session_.Sort(CompareReleaseDate); });
    N3 = addItem(ViewMenu, u"価格順に並べ替え(&R)", [this] { session_.Sort(ComparePrice); });
    N4 = addItem(ViewMenu, u"ジャンル順に並べ替え(&G)", [this] { session_.Sort(CompareGenre); });
    HideAccessLettersFromTheMouse(*ViewMenu);
    // The order in force carries the radio mark; a search's own catalog
    // order carries none.
    auto *orders = new QActionGroup(ViewMenu);
    // A QActionGroup is exclusive by default: marking one order clears the others. Qt sets the
    // mark before it emits triggered, and choosing the marked order again keeps the mark and still
    // sorts.
    for (QAction *order : {N1, N2, N3, N4}) {
        order->setCheckable(true);
        orders->addAction(order);
    }
    SearchOptions = new TSearchOptions(ViewMenu);
    SearchOptions->OnChange = [this] { SearchOptionsChanged(); };
    HelpMenu = new QMenu(this);
    // Without a version window it does nothing.
    N5 = addItem(HelpMenu, u"バージョン情報", [this] {
        // A QPointer turns null when its dialog is deleted, so this test also covers a version
        // window destroyed after it was set.
        if (versionWindow_)
            versionWindow_->exec();
    });

    FileButton->SetDropDownMenu(FileMenu);
    EditButton->SetDropDownMenu(EditMenu);
    ViewButton->SetDropDownMenu(ViewMenu);
    HelpButton->SetDropDownMenu(HelpMenu);
    // Made after the menus are attached, as its constructor reads menu() of each button. The list
    // gives the order in which Left and Right walk, passing over disabled buttons: on the title
    // page, where Edit and View are off, Right from File opens Help.
    MenuBar = new TMenuBar(ToolPanel, {FileButton, EditButton, ViewButton, HelpButton});
}

// Runs from the constructor and again for each OnDiscOpen. It assigns every page pointer and
// callback anew, so no copy of a page pointer may be kept across a change of disc.
void TMainForm::CreatePages()
{
    const TSofts &softs = session_.Catalog();
    QWidget *area = PageArea.get();
    // Added in the order of their numbers.
    TitlePage = PageArea->Add(std::make_unique<TTitlePage>(area));
    TitlePage->OnStartSearch = [this](QObject *) { ShowPage(SearchPageNumber); };

    SearchPage = PageArea->Add(std::make_unique<TSearchPage>(area));
    SearchPage->OnSearch = [this](QObject *) { RunSearch(); };
    SearchPage->OnBackToTitle = [this](QObject *) { ShowPage(TitlePageNumber); };

    SoftListPage = PageArea->Add(std::make_unique<TSoftListPage>(area, softs));
    SoftListPage->SetList(session_.WorkList());
    // The index goes to the session, not to the detail page, whose SetSoftNo is called from the
    // OnTitleChange handler.
    SoftListPage->OnSelectTitle = [this](QObject *, int32_t titleIndex) { session_.OpenTitle(titleIndex); };
    SoftListPage->OnResearch = [this](QObject *) { ShowPage(SearchPageNumber); };

    DetailPage = PageArea->Add(std::make_unique<TDetailPage>(area, softs, session_.WorkList(), session_.Disc()));
    DetailPage->OnBackToList = [this](QObject *) { ShowPage(ListPageNumber); };
    DetailPage->OnPrevTitle = [this](QObject *) { session_.PrevTitle(); };
    DetailPage->OnNextTitle = [this](QObject *) { session_.NextTitle(); };
    DetailPage->OnPackageInfo = [this](QObject *) { session_.OpenPackage(); };

    BMPPage = PageArea->Add(std::make_unique<TBMPPage>(area, softs, session_.Disc()));
    BMPPage->OnBackToDetail = [this](QObject *) { ShowPage(DetailPageNumber); };
}

// Set once for the window's life: the handlers look up the page pointers when called and so follow
// the pages of later discs.
void TMainForm::ConnectSession()
{
    // This callback hands a result back to the session; the others only tell the window of a
    // change.
    session_.SearchDescriptions = [this](const TSofts &catalog, const TFilterRec &criteria) {
        return RunDescriptionSearch(this, catalog, criteria);
    };
    session_.OnPageChange = [this](TPageNumber from, TPageNumber to) { PageChanged(from, to); };
    session_.OnTitleChange = [this](int32_t title) {
        DetailPage->SetSoftNo(title);
        // A step on the detail page shows at once.
        if (session_.Page() == DetailPageNumber)
            DetailPage->RefreshAll();
    };
    session_.OnPackageOpen = [this](int32_t title) { BMPPage->LoadSoft(title); };
    session_.OnListChange = [this](TListEvent event) { ListChanged(event); };
    // From here until CreatePages has run, the page pointers must not be used.
    session_.OnDiscClose = [this] { PageArea->Clear(); };
    session_.OnDiscOpen = [this] { CreatePages(); };
}

void TMainForm::CreateShortcuts()
{
    // The window's own keys; the pages have theirs. A disabled button
    // ignores its click: the keys follow the buttons.
    const auto addShortcut = [this](const QList<QKeySequence> &keys, TToolbarButton *button) {
        // Added to the window itself, since these actions are in no menu and a QAction answers its
        // keys only through a widget that holds it.
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        addAction(action);
        ConnectReported(action, &QAction::triggered, this, [button] { button->click(); });
        return action;
    };
    // Alt+Left and Alt+Right, as the mouse's back and forward buttons.
    addShortcut({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}, PrevButton);
    addShortcut({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}, NextButton);
    const QAction *search = addShortcut({QKeySequence::Find}, SearchButton);

    const auto tip = [](TToolbarButton *button, const QString &what, const QString &keys) {
        // Both places are filled in one call, so a percent sign within what is not taken for a
        // placeholder.
        button->setToolTip(QStringLiteral("%1 (%2)").arg(what, keys));
    };
    tip(PrevButton, QStringLiteral("前のページへ"), QStringLiteral("Alt+←、マウスの戻るボタン"));
    tip(NextButton, QStringLiteral("次のページへ"), QStringLiteral("Alt+→、マウスの進むボタン"));
    // The text comes from the action, so the tip names the platform's own key, such as Ctrl+F; the
    // Alt keys above are fixed and written out.
    tip(SearchButton, QStringLiteral("検索ページへ"), search->shortcut().toString(QKeySequence::NativeText));
}

// Only asks the session; the widgets change in PageChanged.
void TMainForm::ShowPage(TPageNumber n)
{
    session_.ShowPage(n);
}

void TMainForm::PageChanged(TPageNumber from, TPageNumber to)
{
    // Back on the list, the row cursor stands on the title viewed last.
    if (to == ListPageNumber && from == DetailPageNumber)
        SoftListPage->SetCurrentTitle(session_.Title());
    // Stopped at every change, whichever pages are involved, so nothing of the detail page plays
    // on behind another.
    DetailPage->StopMedia();
    PageArea->Raise(to);

    // These four lines also govern the keys and the mouse's side buttons, which click the same
    // buttons. On the list page, for example, back, forward and View are on and Edit is off.
    PrevButton->setEnabled(to != TitlePageNumber);
    NextButton->setEnabled(to != PackagePageNumber);
    EditButton->setEnabled(to == SearchPageNumber);
    ViewButton->setEnabled(to == ListPageNumber);
}

void TMainForm::RunSearch()
{
    // A keyword no disc can hold is told once the titles are there, as the
    // search would be.
    if (!session_.WaitForCatalog())
        return;
    TFilterRec filter;
    // The filter starts from its defaults and is filled in two steps, first the View menu's
    // switches, then the search page's fields.
    SearchOptions->ApplyTo(filter);
    SearchPage->GetFilter(filter);
    session_.Search(filter);
}

// Clearing the marks works although the group is exclusive: Qt keeps the user from unmarking the
// marked order, but setChecked(false) from code leaves none marked.
void TMainForm::ListChanged(TListEvent event)
{
    if (event == TListEvent::Sorted)
        return;  // the order chosen carries the radio mark
    // A search's own catalog order carries none.
    for (QAction *order : {N1, N2, N3, N4})
        order->setChecked(false);
    // A new list shows from its first row; coming back to a list keeps its
    // place.
    if (event == TListEvent::Searched) {
        SoftListPage->verticalScrollBar()->setValue(0);
        SoftListPage->horizontalScrollBar()->setValue(0);
    }
}

// The switches belong to the next search; turned where a list shows, they
// apply to its criteria at once.
void TMainForm::SearchOptionsChanged()
{
    if (session_.Page() != ListPageNumber)
        return;
    // Starts from the criteria behind the list shown, not from the search page's fields: a keyword
    // typed there but not yet searched for has no say.
    TFilterRec criteria = session_.Criteria();
    SearchOptions->ApplyTo(criteria);
    session_.SearchAgain(criteria);
}

// Callers must allow for null, as eventFilter does: the stack is empty while discs change.
TScrollPage *TMainForm::FrontPage() const
{
    return PageArea->Front();
}

void TMainForm::OpenDisc(const std::filesystem::path &path)
{
    // The opening comes before any change to the window; only a disc that opened reaches ShowDisc,
    // where the old pages go.
    if (std::optional<TOpenedDisc> disc = OpenDiscAt(path))
        ShowDisc(std::move(*disc));
}

void TMainForm::ShowDisc(TOpenedDisc disc)
{
    // The new pages are made and the title page brought up before the
    // window paints again: no frame shows the window empty.
    setUpdatesEnabled(false);
    session_.ShowDisc(std::move(disc));
    // Qt schedules a repaint as updates are enabled again, so no update() is needed.
    setUpdatesEnabled(true);
}

void TMainForm::SetVersionWindow(QDialog *window)
{
    // Ownership stays with the caller; null takes the version window away again.
    versionWindow_ = window;
}

// Sees the events of all objects in the GUI thread. Each branch therefore checks the type, then
// that the target is a widget, which makes the cast valid, then that its window is this one:
// dialogs and open menus are windows of their own and keep their wheel and buttons.
bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Vertical notches; Qt reports Alt + wheel as horizontal. Events
        // without any notch (touchpad phases) scroll nothing.
        const QPoint notches = wheel->angleDelta();
        // One notch up arrives as (0, 120) and gives 120; with Alt held it arrives as (120, 0) and
        // still gives 120.
        const int delta = notches.y() != 0 ? notches.y() : notches.x();
        // The page in front scrolls (the list page's reaches the catalog).
        TScrollPage *page = FrontPage();
        // Exceptions are caught here because Qt does not support them passing through its event
        // handling.
        if (delta != 0 && page)
            ReportExceptions([&] { page->WheelScroll(wheel->modifiers(), delta); });
        return true;  // no widget scrolls on its own
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            (button == Qt::BackButton ? PrevButton : NextButton)->click();
            // The press ends here even if the button is disabled and its click did nothing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt knows the frame's size only once the window is shown, and the outer sizes count the
    // frame, so outerFrame_ is told here as well as on moves and resizes.
    outerFrame_.Follow();
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    outerFrame_.Follow();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    outerFrame_.Follow();
}
