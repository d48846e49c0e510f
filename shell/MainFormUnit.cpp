// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/MainFormUnit.h"

#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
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
#include "shell/RecentDiscMenu.h"
#include "shell/SearchOptions.h"
#include "shell/SearchProgress.h"
#include "shell/ToolbarButton.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/MenuKeyCues.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <optional>
#include <utility>

TMainForm *MainForm = nullptr;

namespace {

const QSize OuterSize(780, 540);
const QSize MinimumOuterSize(600, 400);

QFrame *RaisedPanel(QWidget *parent, int height)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setFixedHeight(height);
    return panel;
}

QFrame *RaisedBevel(QWidget *parent, const QRect &geometry)
{
    auto *bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    return bevel;
}

// Keeps the page in its place of the window's pages and gives it back by
// its own type.
template <typename TPage>
TPage *Kept(std::unique_ptr<TScrollPage> &place, std::unique_ptr<TPage> page)
{
    TPage *kept = page.get();
    place = std::move(page);
    return kept;
}

}  // namespace

TMainForm::TMainForm(TSofts &softs, const std::shared_ptr<const TDisc> &disc) : catalog_(softs)
{
    setWindowTitle(QStringLiteral("Sorvanto大百科"));
    setFont(WindowFont());
    resize(OuterSize);
    setMinimumSize(MinimumOuterSize);

    CreateComponents();
    WorkList = std::make_unique<TSoftList>(softs);
    CreatePages(softs, disc);
    CreateShortcuts();
    ShowPage(TitlePageNumber);

    qApp->installEventFilter(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
}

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
    const struct {
        TToolbarButton *&button;
        const char16_t *caption;
        QIcon icon;
        int left;
        void (TMainForm::*click)();
    } navigation[] = {
        {PrevButton, u"前へ", PrevIcon(), 8, &TMainForm::PrevButtonClick},
        {NextButton, u"次へ", NextIcon(), 58, &TMainForm::NextButtonClick},
        {SearchButton, u"検索", SearchIcon(), 108, &TMainForm::SearchButtonClick},
    };
    for (const auto &entry : navigation) {
        entry.button = new TToolbarButton(QString::fromUtf16(entry.caption), Panel1);
        entry.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        entry.button->setIcon(entry.icon);
        entry.button->setIconSize(QSize(22, 22));
        entry.button->setGeometry(entry.left, 2, 50, 40);
        ConnectReported(entry.button, &QToolButton::clicked, this, [this, click = entry.click] { (this->*click)(); });
    }
    layout->addWidget(Panel1);

    // Each page fills this area and follows its size by itself.
    PageArea = new QWidget(this);
    layout->addWidget(PageArea, 1);

    const auto addItem = [this](QMenu *menu, const char16_t *caption, void (TMainForm::*click)()) {
        QAction *action = menu->addAction(QString::fromUtf16(caption));
        ConnectReported(action, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return action;
    };
    FileMenu = new QMenu(this);
    Open1 = addItem(FileMenu, u"開く…", &TMainForm::Open1Click);
    Open1->setShortcut(QKeySequence::Open);
    RecentMenu = new TRecentDiscMenu(FileMenu);
    RecentMenu->OnChooseDisc = [this](QObject *, const QString &disc) { OpenDisc(disc.toStdString()); };
    FileMenu->addMenu(RecentMenu);
    ConnectReported(FileMenu, &QMenu::aboutToShow, this, [this] { RecentMenu->Refresh(); });
    Export1 = addItem(FileMenu, u"検索結果を書き出す…", &TMainForm::Export1Click);
    FileMenu->addSeparator();
    Exit1 = addItem(FileMenu, u"終了", &TMainForm::Exit1Click);
    // Ctrl+Q ends the program.
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EditMenu = new QMenu(this);
    Undo1 = addItem(EditMenu, u"元に戻す(&U)", &TMainForm::Undo1Click);
    Copy1 = addItem(EditMenu, u"コピー(&C)", &TMainForm::Copy1Click);
    Cut1 = addItem(EditMenu, u"切り取り(&T)", &TMainForm::Cut1Click);
    Paste1 = addItem(EditMenu, u"貼り付け(&P)", &TMainForm::Paste1Click);
    // A focused keyword box answers these keys itself; elsewhere they act
    // on it as the menu does.
    Undo1->setShortcut(QKeySequence::Undo);
    Copy1->setShortcut(QKeySequence::Copy);
    Cut1->setShortcut(QKeySequence::Cut);
    Paste1->setShortcut(QKeySequence::Paste);
    ViewMenu = new QMenu(this);
    N1 = addItem(ViewMenu, u"機種順に並べ替え(&P)", &TMainForm::N1Click);
    N2 = addItem(ViewMenu, u"発売順に並べ替え(&D)", &TMainForm::N2Click);
    N3 = addItem(ViewMenu, u"価格順に並べ替え(&R)", &TMainForm::N3Click);
    N4 = addItem(ViewMenu, u"ジャンル順に並べ替え(&G)", &TMainForm::N4Click);
    HideAccessLettersFromTheMouse(*ViewMenu);
    // The order in force carries the radio mark; a search's own catalog
    // order carries none.
    auto *orders = new QActionGroup(ViewMenu);
    for (QAction *order : {N1, N2, N3, N4}) {
        order->setCheckable(true);
        orders->addAction(order);
    }
    SearchOptions = new TSearchOptions(ViewMenu);
    SearchOptions->OnChange = [this] { SearchOptionsChanged(); };
    HelpMenu = new QMenu(this);
    N5 = addItem(HelpMenu, u"バージョン情報", &TMainForm::N5Click);

    FileButton->SetDropDownMenu(FileMenu);
    EditButton->SetDropDownMenu(EditMenu);
    ViewButton->SetDropDownMenu(ViewMenu);
    HelpButton->SetDropDownMenu(HelpMenu);
    MenuBar = new TMenuBar(ToolPanel, {FileButton, EditButton, ViewButton, HelpButton});
}

void TMainForm::CreatePages(const TSofts &softs, const std::shared_ptr<const TDisc> &disc)
{
    TitlePage = Kept(Pages[TitlePageNumber], std::make_unique<TTitlePage>(PageArea));
    TitlePage->OnStartSearch = [this](QObject *) { ShowPage(SearchPageNumber); };

    SearchPage = Kept(Pages[SearchPageNumber], std::make_unique<TSearchPage>(PageArea));
    SearchPage->OnSearch = [this](QObject *) { RunSearch(); };
    SearchPage->OnBackToTitle = [this](QObject *) { ShowPage(TitlePageNumber); };

    SoftListPage = Kept(Pages[ListPageNumber], std::make_unique<TSoftListPage>(PageArea, softs));
    SoftListPage->SetList(*WorkList);
    SoftListPage->OnSelectTitle = [this](QObject *, int32_t titleIndex) {
        DetailPage->SetSoftNo(titleIndex);
        ShowPage(DetailPageNumber);
    };
    SoftListPage->OnResearch = [this](QObject *) { ShowPage(SearchPageNumber); };

    DetailPage = Kept(Pages[DetailPageNumber], std::make_unique<TDetailPage>(PageArea, softs, *WorkList, disc));
    DetailPage->OnBackToList = [this](QObject *) { ShowPage(ListPageNumber); };
    DetailPage->OnPrevTitle = [this](QObject *) {
        const int previous = WorkList->PrevOf(DetailPage->SoftNo());
        if (previous != -1) {
            DetailPage->SetSoftNo(previous);
            DetailPage->RefreshAll();
        }
    };
    DetailPage->OnNextTitle = [this](QObject *) {
        const int next = WorkList->NextOf(DetailPage->SoftNo());
        if (next != -1) {
            DetailPage->SetSoftNo(next);
            DetailPage->RefreshAll();
        }
    };
    DetailPage->OnPackageInfo = [this](QObject *) {
        BMPPage->LoadSoft(DetailPage->SoftNo());
        ShowPage(PackagePageNumber);
    };

    BMPPage = Kept(Pages[PackagePageNumber], std::make_unique<TBMPPage>(PageArea, softs, disc));
    BMPPage->OnBackToDetail = [this](QObject *) { ShowPage(DetailPageNumber); };
}

void TMainForm::CreateShortcuts()
{
    const auto addShortcut = [this](const QList<QKeySequence> &keys, const std::function<void()> &run) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        addAction(action);
        ConnectReported(action, &QAction::triggered, this, run);
        return action;
    };
    // A disabled button ignores its click: the keys follow the buttons.
    BackAction = addShortcut({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)},
                             [this] { PrevButton->click(); });
    ForwardAction = addShortcut({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)},
                                [this] { NextButton->click(); });
    SearchAction = addShortcut({QKeySequence::Find}, [this] { SearchButton->click(); });
    StartAction = addShortcut({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                              [this] { TitlePage->StartLabel->Click(); });
    PrevTitleAction =
        addShortcut({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { DetailPage->PrevLabel()->Click(); });
    NextTitleAction =
        addShortcut({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { DetailPage->NextLabel()->Click(); });
    StopMovieAction =
        addShortcut({QKeySequence(Qt::Key_Escape)}, [this] { DetailPage->Panel()->MediaPanel()->StopPlaying(); });

    const auto tip = [](TToolbarButton *button, const QString &what, const QString &keys) {
        button->setToolTip(QStringLiteral("%1 (%2)").arg(what, keys));
    };
    tip(PrevButton, QStringLiteral("前のページへ"), QStringLiteral("Alt+←、マウスの戻るボタン"));
    tip(NextButton, QStringLiteral("次のページへ"), QStringLiteral("Alt+→、マウスの進むボタン"));
    tip(SearchButton, QStringLiteral("検索ページへ"), SearchAction->shortcut().toString(QKeySequence::NativeText));
}

void TMainForm::FormCreate()
{
    const QRect area = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

// The title and search pages need no titles: they show while the catalog
// is still being read.
void TMainForm::ShowPage(TPageNumber n)
{
    if (n >= ListPageNumber && !WaitForCatalog())
        return;
    TScrollPage *page = Pages.at(n).get();
    // Back on the list, the row cursor stands on the title viewed last.
    if (n == ListPageNumber && PageIndex == DetailPageNumber)
        SoftListPage->SetCurrentTitle(DetailPage->SoftNo());
    PageIndex = n;
    DetailPage->StopMedia();
    // Only the page in front shows; raising it also makes it the last child.
    // The focus moves on before the others hide: a page hidden with the
    // focus would pass it on as by Tab and scroll to what it held.
    page->show();
    page->raise();
    page->TakeFocus();
    for (const std::unique_ptr<TScrollPage> &other : Pages)
        if (other.get() != page && !other->isHidden()) {
            other->hide();
            NotifyPageShown(other.get(), false);
        }
    NotifyPageShown(page, true);

    PrevButton->setEnabled(n != TitlePageNumber);
    NextButton->setEnabled(n != PackagePageNumber);
    EditButton->setEnabled(n == SearchPageNumber);
    ViewButton->setEnabled(n == ListPageNumber);
    StartAction->setEnabled(n == TitlePageNumber);
    for (QAction *detailKey : {PrevTitleAction, NextTitleAction, StopMovieAction})
        detailKey->setEnabled(n == DetailPageNumber);
}

void TMainForm::RunSearch()
{
    if (!WaitForCatalog())
        return;
    const TBusyCursor busy;
    TFilterRec filter;
    SearchOptions->ApplyTo(filter);
    SearchPage->GetFilter(filter);
    if (!FilterWorkList(filter))
        return;
    // A new list shows from its first row; coming back to a list keeps its
    // place.
    SoftListPage->verticalScrollBar()->setValue(0);
    SoftListPage->horizontalScrollBar()->setValue(0);
    ShowPage(ListPageNumber);
}

bool TMainForm::FilterWorkList(const TFilterRec &criteria)
{
    // Descriptions are read from the disc, with progress and a way out;
    // the list changes only once they are all read.
    if (criteria.InDescription && !criteria.Keyword.empty()) {
        const std::optional<std::vector<int32_t>> found = RunDescriptionSearch(this, catalog_, criteria);
        if (!found)
            return false;
        std::vector<bool> listed(static_cast<size_t>(catalog_.Count()));
        for (const int32_t index : *found)
            listed[static_cast<size_t>(index)] = true;
        const TListChanges refill(*WorkList);
        WorkList->Reset();
        WorkList->FilterIndices([&listed](int32_t index) { return listed[static_cast<size_t>(index)]; });
    } else {
        // The list page sees the new list once, not every title on the way.
        const TListChanges refill(*WorkList);
        WorkList->Reset();
        // The criteria tested on every title, with the keyword folded once.
        WorkList->Filter(TFilterMatcher(criteria));
    }
    Criteria = criteria;
    for (QAction *order : {N1, N2, N3, N4})
        order->setChecked(false);
    return true;
}

// The switches belong to the next search; turned where a list shows, they
// apply to its criteria at once.
void TMainForm::SearchOptionsChanged()
{
    if (PageIndex != ListPageNumber || !WaitForCatalog())
        return;
    const TBusyCursor busy;
    TFilterRec criteria = Criteria;
    SearchOptions->ApplyTo(criteria);
    FilterWorkList(criteria);
}

bool TMainForm::WaitForCatalog() const
{
    if (!catalog_.Loading())
        return catalog_.WaitForListing();
    const TBusyCursor busy;
    return catalog_.WaitForListing();
}

TScrollPage *TMainForm::FrontPage() const
{
    const QObjectList &children = PageArea->children();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        auto *page = dynamic_cast<TScrollPage *>(*child);
        if (page && !page->isHidden())
            return page;
    }
    return nullptr;
}

void TMainForm::PrevButtonClick()
{
    ShowPage(static_cast<TPageNumber>(PageIndex - 1));
}

void TMainForm::NextButtonClick()
{
    if (PageIndex == DetailPageNumber)
        BMPPage->LoadSoft(DetailPage->SoftNo());
    ShowPage(static_cast<TPageNumber>(PageIndex + 1));
}

void TMainForm::SearchButtonClick()
{
    ShowPage(SearchPageNumber);
}

void TMainForm::Open1Click()
{
    if (const std::optional<std::filesystem::path> disc = ChooseDisc(this))
        OpenDisc(*disc);
}

void TMainForm::Export1Click()
{
    if (WaitForCatalog())
        ExportList(this, catalog_, *WorkList);
}

void TMainForm::OpenDisc(const std::filesystem::path &path)
{
    if (std::optional<TOpenedDisc> disc = OpenDiscAt(path))
        ShowDisc(std::move(*disc));
}

void TMainForm::ShowDisc(TOpenedDisc disc)
{
    // The new pages are made and the title page brought up before the
    // window paints again: no frame shows the window empty.
    setUpdatesEnabled(false);
    Pages = {};        // they read the catalog and the working list replaced here
    WorkList.reset();  // a sort of it still under way reads the catalog
    catalog_ = std::move(disc.Catalog);
    Criteria = TFilterRec();
    WorkList = std::make_unique<TSoftList>(catalog_);
    CreatePages(catalog_, disc.Disc);  // the old disc goes with the last page over it
    ShowPage(TitlePageNumber);
    setUpdatesEnabled(true);
}

void TMainForm::Exit1Click()
{
    close();
}

// The Edit menu works on the keyword box even while only its face shows,
// so the face is repainted after every change of the text.
void TMainForm::Undo1Click()
{
    SearchPage->KeywordEdit->undo();
    SearchPage->KeywordEdit->RefreshFace();
}

void TMainForm::Copy1Click()
{
    SearchPage->KeywordEdit->copy();
}

void TMainForm::Cut1Click()
{
    SearchPage->KeywordEdit->cut();
    SearchPage->KeywordEdit->RefreshFace();
}

void TMainForm::Paste1Click()
{
    SearchPage->KeywordEdit->paste();
    SearchPage->KeywordEdit->RefreshFace();
}

void TMainForm::SortWorkList(TSoftOrdering ordering)
{
    const TBusyCursor busy;
    // The list page keeps its row cursor on its title.
    WorkList->Sort(ordering);
}

void TMainForm::N1Click()
{
    SortWorkList(ComparePlatform);
}

void TMainForm::N2Click()
{
    SortWorkList(CompareReleaseDate);
}

void TMainForm::N3Click()
{
    SortWorkList(ComparePrice);
}

void TMainForm::N4Click()
{
    SortWorkList(CompareGenre);
}

void TMainForm::N5Click()
{
    if (versionWindow_)
        versionWindow_->exec();
}

void TMainForm::SetVersionWindow(QDialog *window)
{
    versionWindow_ = window;
}

void TMainForm::FormMouseWheel(Qt::KeyboardModifiers modifiers, int wheelDelta)
{
    if (TScrollPage *page = FrontPage())
        page->WheelScroll(modifiers, wheelDelta);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Vertical notches; Qt reports Alt + wheel as horizontal. Events
        // without any notch (touchpad phases) scroll nothing.
        const QPoint notches = wheel->angleDelta();
        const int delta = notches.y() != 0 ? notches.y() : notches.x();
        // The page in front scrolls (the list page's reaches the catalog).
        if (delta != 0)
            ReportExceptions([&] { FormMouseWheel(wheel->modifiers(), delta); });
        return true;  // no widget scrolls on its own
    }
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            (button == Qt::BackButton ? PrevButton : NextButton)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FollowFrame();
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    FollowFrame();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FollowFrame();
}

void TMainForm::FollowFrame()
{
    const QSize frame = frameGeometry().size() - size();
    if (frame == frame_)
        return;
    frame_ = frame;
    setMinimumSize(MinimumOuterSize - frame);
    if (!outerSizeApplied_) {
        outerSizeApplied_ = true;
        resize(OuterSize - frame);
        FormCreate();
    }
}
