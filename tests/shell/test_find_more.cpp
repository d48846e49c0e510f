// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The search's switches, the search of descriptions with its progress, the
// title list's type-ahead and the export of the working list, on the demo
// disc, driven as a user does and read as a reader hears them.

#include "shell/MainFormUnit.h"

#include "catalog/KanaFolding.h"
#include "catalog/MemorySource.h"
#include "catalog/Tables.h"
#include "catalog/jstrm.h"
#include "pages/PageAccessibility.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"
#include "shell/ListExport.h"
#include "shell/MenuBar.h"
#include "shell/SearchOptions.h"
#include "shell/ToolbarButton.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/ToolRun.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <future>
#include <thread>

#include <sys/resource.h>

namespace {

// The demo disc's catalog in memory; armed, reads of many records at once
// (a search's, not a page's) wait until the gate opens, and each read of a
// single record (a page's, an export's) takes a millisecond.
class TArmedSource : public TByteSource {
public:
    explicit TArmedSource(std::string bytes) : bytes_(std::move(bytes), "DBFile") {}
    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
    {
        if (armed_ && size > TSoft::RecordSize)
            opened_.wait();
        if (armed_ && size <= TSoft::RecordSize)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return bytes_.ReadAt(offset, buffer, size);
    }
    const std::filesystem::path &Path() const override { return bytes_.Path(); }
    void Arm() { armed_ = true; }
    void Open() { gate_.set_value(); }

private:
    TMemorySource bytes_;
    std::atomic<bool> armed_ = false;
    std::promise<void> gate_;
    std::shared_future<void> opened_ = gate_.get_future().share();
};

std::string DemoCatalog()
{
    std::ifstream in(SORVANTO_DEMO_DISC "/DBFile", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FindMoreTest : public ::testing::Test {
protected:
    // Readers find the pages and the menu bar as the program installs them.
    static void SetUpTestSuite()
    {
        InstallAccessibility();
        InstallMenuBarAccessibility();
    }

    FindMoreTest()
    {
        QSettings settings(QStringLiteral("sorvanto"), QStringLiteral("sorvanto"));
        settings.remove(QStringLiteral("Search"));
        source_ = std::make_shared<TArmedSource>(DemoCatalog());
        Softs.LoadFromSource(source_);
        form_ = std::make_unique<TMainForm>(Softs, OpenDisc(SORVANTO_DEMO_DISC));
        probe_ = std::make_unique<TMainFormProbe>(*form_);
        SetErrorReportSink([this](const QString &message) { reports_ << message; });
    }
    ~FindMoreTest() override
    {
        SetErrorReportSink({});
        ShowFocusCues(false);
    }

    TSearchOptions &Options() const { return *probe_->SearchOptions(); }

    void Search(const QString &keyword)
    {
        form_->ShowPage(SearchPageNumber);
        probe_->SearchPage()->KeywordEdit->setText(keyword);
        form_->RunSearch();
    }

    std::vector<int32_t> Listed() const
    {
        const std::span<const int32_t> indices = form_->Session().WorkList().Indices();
        return {indices.begin(), indices.end()};
    }

    // The catalog's own search of the criteria, waited for.
    static std::vector<int32_t> Found(const std::string &utf8Keyword, bool foldKana, bool inDescription)
    {
        TFilterRec criteria;
        criteria.Keyword = Sjis(utf8Keyword);
        criteria.YearFrom = YearLowerBounds(0);
        criteria.YearTo = YearUpperBounds(0);
        criteria.PriceFrom = PriceLowerBounds(0);
        criteria.PriceTo = PriceUpperBounds(0);
        criteria.FoldKana = foldKana;
        criteria.InDescription = inDescription;
        // The scan's parts are visited at once.
        std::vector<std::vector<int32_t>> parts(static_cast<size_t>(TSofts::ScanParts(*Softs.Source())));
        TSofts::ScanSource(
            *Softs.Source(), TFilterMatcher(criteria),
            [&](int part, int32_t index, const TListedSoft &) { parts[static_cast<size_t>(part)].push_back(index); });
        std::vector<int32_t> found;
        for (const std::vector<int32_t> &part : parts)
            found.insert(found.end(), part.begin(), part.end());
        return found;
    }

    // A visible top-level widget of the type, or null.
    template <typename Widget>
    static Widget *Showing()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<Widget *>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }

    std::shared_ptr<TArmedSource> source_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TMainFormProbe> probe_;
    QStringList reports_;
};

TEST_F(FindMoreTest, TheSwitchesStartOffAreKeptAndAreCheckItemsToReaders)
{
    EXPECT_FALSE(Options().FoldKana());
    EXPECT_FALSE(Options().InDescription());
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(probe_->ViewMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->childCount(), 7);
    EXPECT_EQ(menu->child(4)->role(), QAccessible::Separator);
    for (const int child : {5, 6}) {
        EXPECT_TRUE(menu->child(child)->state().checkable) << child;
        EXPECT_FALSE(menu->child(child)->state().checked) << child;
    }
    EXPECT_EQ(menu->child(5)->text(QAccessible::Name), QStringLiteral("ひらがなとカタカナを区別しない(K)"));
    EXPECT_EQ(menu->child(6)->text(QAccessible::Name), QStringLiteral("説明文も検索する(S)"));

    Options().FoldKanaItem->trigger();
    EXPECT_TRUE(menu->child(5)->state().checked);
    EXPECT_TRUE(QSettings(QStringLiteral("sorvanto"), QStringLiteral("sorvanto"))
                    .value(QStringLiteral("Search/FoldKana"))
                    .toBool());
    // A window made afresh (the program's next start) shows them as kept.
    QMenu menuOfNextStart;
    const TSearchOptions kept(&menuOfNextStart);
    EXPECT_TRUE(kept.FoldKana());
    EXPECT_FALSE(kept.InDescription());
}

TEST_F(FindMoreTest, HiraganaFindsKatakanaOnlyWithItsSwitch)
{
    Search(QStringLiteral("てにす"));
    EXPECT_EQ(Listed(), Found("てにす", false, false));
    EXPECT_EQ(Listed(), std::vector<int32_t>{100});
    const std::vector<int32_t> katakana = Found("テニス", false, false);
    ASSERT_EQ(katakana.size(), 4u);

    // Turned on the list, the switch searches its criteria again.
    form_->ShowPage(ListPageNumber);
    Options().FoldKanaItem->trigger();
    EXPECT_EQ(probe_->PageIndex(), ListPageNumber);
    std::vector<int32_t> both = katakana;
    both.insert(std::upper_bound(both.begin(), both.end(), 100), 100);
    EXPECT_EQ(Listed(), both);
    EXPECT_EQ(probe_->SoftListPage()->RowCount(), 5);
    Search(QStringLiteral("テニス"));
    EXPECT_EQ(Listed(), both);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'|').toStdString();
}

TEST_F(FindMoreTest, AKeywordWithHiraganaThatCp932LacksIsReadAsKatakanaWhenKanaAreFolded)
{
    // ゔ has no CP932 form: without the switch the keyword cannot be searched.
    EXPECT_THROW(Search(QStringLiteral("ゔ")), TUserError);
    Options().FoldKanaItem->trigger();
    Search(QStringLiteral("ゔ"));
    EXPECT_EQ(form_->Session().Criteria().Keyword, Sjis("ヴ"));
    EXPECT_EQ(probe_->PageIndex(), ListPageNumber);
    EXPECT_EQ(Listed(), Found("ヴ", true, false));
}

TEST_F(FindMoreTest, ADescriptionSearchListsWhatAWaitedSearchFinds)
{
    Options().InDescriptionItem->trigger();
    Search(QStringLiteral("選手"));
    const std::vector<int32_t> found = Found("選手", false, true);
    EXPECT_GT(found.size(), 10u);
    EXPECT_EQ(Listed(), found);
    EXPECT_TRUE(Found("選手", false, false).empty());
    // Off again on the list: the titles alone.
    Options().InDescriptionItem->trigger();
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'|').toStdString();
}

TEST_F(FindMoreTest, ADescriptionSearchShowsItsProgressAfterHalfASecondAndEscapeCancelsIt)
{
    Search(QString());
    const std::vector<int32_t> before = Listed();
    ASSERT_EQ(before.size(), 320u);
    Options().InDescriptionItem->trigger();
    form_->ShowPage(SearchPageNumber);
    probe_->SearchPage()->KeywordEdit->setText(QStringLiteral("選手"));
    source_->Arm();
    bool earlyDialog = true;
    bool dialogShown = false;
    QTimer::singleShot(300, [&] { earlyDialog = Showing<QProgressDialog>() != nullptr; });
    QTimer::singleShot(900, [&] {
        QProgressDialog *dialog = Showing<QProgressDialog>();
        dialogShown = dialog != nullptr;
        if (dialog) {
            EXPECT_EQ(dialog->labelText(), QStringLiteral("説明文を検索しています…"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    // The reading the cancel waits for goes on once the gate opens.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        source_->Open();
    });
    form_->RunSearch();
    opener.join();
    EXPECT_FALSE(earlyDialog);
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(probe_->PageIndex(), SearchPageNumber);
    EXPECT_EQ(Listed(), before);
    EXPECT_TRUE(form_->Session().Criteria().Keyword.empty());
    EXPECT_EQ(Showing<QProgressDialog>(), nullptr);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'|').toStdString();
}

class TypeAheadTest : public FindMoreTest {
protected:
    TypeAheadTest()
    {
        Search(QString());
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        ShowFocusCues(true);
        Rows()->setFocus(Qt::OtherFocusReason);
    }

    QWidget *Rows() const { return probe_->SoftListPage()->RowsBox(); }

    // The first row from `from` on (round the list) whose title, folded,
    // begins with the folded text.
    int Expected(const std::string &utf8, int from) const
    {
        const std::string prefix = NormalizeKeyword(Sjis(utf8), true);
        const TSoftListPage &page = *probe_->SoftListPage();
        for (int k = 0; k < page.RowCount(); ++k) {
            const int row = (from + k) % page.RowCount();
            std::string folded;
            FoldKanaInto(Softs.Listed(page.TitleIndexOfRow(row)).NormalizedTitle, folded);
            if (folded.starts_with(prefix))
                return row;
        }
        return -1;
    }

    void Type(const QString &text) const
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(Rows(), &press);
    }

    void Commit(const QString &text) const
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(Rows(), &commit);
    }

    // A reader finds the row as the list's selected and focused row, as it
    // finds the row the arrows move to (the events that tell it are the
    // arrows' own, NotifyItemFocus).
    bool ReaderFindsRow(int row) const
    {
        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(Rows());
        QAccessibleTableInterface *table = rows->tableInterface();
        return table && table->selectedRows() == QList<int>{row} && rows->child(row)->state().focused
               && rows->child(row)->state().selected;
    }
};

TEST_F(TypeAheadTest, TypedTextMovesTheCursorToTheNextTitleBeginningWithItAndTellsReaders)
{
    TSoftListPage &page = *probe_->SoftListPage();
    ASSERT_TRUE(Rows()->hasFocus());
    const int first = Expected("と", 1);
    ASSERT_GT(first, 0);
    Type(QStringLiteral("と"));  // hiragana: the half-width ﾄ of 「ﾄﾘﾉｱ ﾃﾆｽ」 too
    EXPECT_EQ(page.CurrentRow(), first);
    EXPECT_TRUE(page.RowSelected(first));
    EXPECT_TRUE(ReaderFindsRow(first));
    // Typing on narrows from the same row; the rows box shows it.
    Type(QStringLiteral("り"));
    EXPECT_EQ(page.CurrentRow(), Expected("とり", first));

    // After a pause of a second the text starts afresh, after the cursor.
    QTest::qWait(1100);
    const int row = page.CurrentRow();
    Commit(QStringLiteral("え"));  // through the input method
    const int next = Expected("え", row + 1);
    ASSERT_GE(next, 0);
    EXPECT_EQ(page.CurrentRow(), next);
    EXPECT_TRUE(ReaderFindsRow(next));
    // Nothing that no title begins with moves the cursor.
    QTest::qWait(1100);
    Type(QStringLiteral("@"));
    EXPECT_EQ(page.CurrentRow(), next);
    EXPECT_TRUE(Rows()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'|').toStdString();
}

class ExportTest : public FindMoreTest {
protected:
    QString PathOf(const QString &name) const { return folder_.filePath(name); }

    static std::string Read(const QString &path)
    {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder_;
};

TEST_F(ExportTest, FromTheKeyboardTheWorkingListIsWrittenAsTheToolPrintsIt)
{
    Search(QString());
    probe_->N3()->trigger();  // by price
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QApplication::setActiveWindow(form_.get());
    const QString path = PathOf(QStringLiteral("一覧.csv"));
    bool asked = false;
    // The save dialog, as its user types a name and presses Enter.
    std::function<void()> answer = [&] {
        auto *dialog = Showing<QFileDialog>();
        if (!dialog) {
            QTimer::singleShot(50, answer);
            return;
        }
        asked = dialog->windowTitle() == QStringLiteral("検索結果を書き出す");
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString());
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
    QTimer::singleShot(50, answer);
    // F10 opens the File menu; up from its first item, past 終了, and the
    // separator, stands the export.
    QTest::keyClick(form_.get(), Qt::Key_F10);
    QMenu *file = probe_->FileMenu();
    ASSERT_TRUE(file->isVisible());
    for (int step = 0; step < 2; ++step)
        QTest::keyClick(file, Qt::Key_Up);
    ASSERT_TRUE(file->activeAction());
    EXPECT_EQ(file->activeAction()->text(), QStringLiteral("検索結果を書き出す…"));
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(file);
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), QStringLiteral("検索結果を書き出す…"));
    QTest::keyClick(file, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(asked);

    const TToolRun tool =
        RunDiscTool({"find", SORVANTO_DEMO_DISC, "--sort", "price", "--csv"}, folder_.path().toStdString());
    ASSERT_EQ(tool.Status, 0) << tool.Err;
    EXPECT_EQ(Read(path), tool.Out);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(u'|').toStdString();
}

TEST_F(ExportTest, ACancelledExportLeavesNoFileAndAnExistingOneUntouched)
{
    Search(QString());
    const QString path = PathOf(QStringLiteral("old.csv"));
    {
        std::ofstream(path.toStdString()) << "old";
    }
    source_->Arm();  // a millisecond a title: over a second for the list
    // The dialog comes after half a second; it is cancelled as it shows.
    std::function<void()> cancel = [&] {
        if (QProgressDialog *dialog = Showing<QProgressDialog>())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTimer::singleShot(20, cancel);
    };
    QTimer::singleShot(20, cancel);
    std::vector<int32_t> entries;
    for (int round = 0; round < 4; ++round)
        for (int32_t i = 0; i < Softs.Count(); ++i)
            entries.push_back(i);
    const TSoftList longList(Softs, entries);
    EXPECT_EQ(WriteListCsv(form_.get(), path, Softs, longList), TExportEnd::Cancelled);
    source_->Open();
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Files(), QStringList{QStringLiteral("old.csv")});
    EXPECT_EQ(MessageText(TMessage::ExportCancelled, {path}),
              QStringLiteral("書き出しを取り消しました。「%1」は書き込まれていません。").arg(path));
}

TEST_F(ExportTest, AFailedWriteLeavesNoPartialFileAndSaysWhy)
{
    Search(QString());
    const QString path = PathOf(QStringLiteral("old.csv"));
    {
        std::ofstream(path.toStdString()) << "old";
    }
    // A file may grow no larger than this: the write fails part way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    std::optional<TUserError> failure;
    try {
        WriteListCsv(form_.get(), path, Softs, form_->Session().WorkList());
    } catch (const TUserError &error) {
        failure = error;
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Text, MessageText(TMessage::ExportFailed, {path}));
    EXPECT_TRUE(failure->Text.contains(QStringLiteral("元のまま")));
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Files(), QStringList{QStringLiteral("old.csv")});

    // A folder that is not there: nothing is made.
    const QString nowhere = PathOf(QStringLiteral("none/list.csv"));
    EXPECT_THROW(WriteListCsv(form_.get(), nowhere, Softs, form_->Session().WorkList()), TUserError);
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("none"))));
}

}  // namespace

namespace {

class SwitchesOffPixelsTest : public FindMoreTest {
protected:
    SwitchesOffPixelsTest()
    {
        form_->resize(780, 540);
        form_->show();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }

    // The five pages as a mouse user sees them: a search by the title page's
    // and the search page's own buttons, the first title and its package.
    std::vector<QImage> Pages()
    {
        std::vector<QImage> shots;
        const auto shoot = [&] {
            QCoreApplication::processEvents();
            shots.push_back(form_->grab().toImage());
        };
        form_->ShowPage(TitlePageNumber);
        shoot();
        form_->ShowPage(SearchPageNumber);
        probe_->SearchPage()->KeywordEdit->setText(QStringLiteral("テニス"));
        shoot();
        form_->RunSearch();
        shoot();
        form_->ShowPage(DetailPageNumber);
        shoot();
        probe_->NextButton()->click();
        shoot();
        return shots;
    }

    // The menu as it shows, its items laid out.
    static QImage Shown(QMenu &menu)
    {
        menu.ensurePolished();
        menu.adjustSize();
        return menu.grab().toImage();
    }
};

TEST_F(SwitchesOffPixelsTest, ThePagesAreAsWithoutTheSwitchesAndTheMenusDifferOnlyByTheAddedItems)
{
    const std::vector<QImage> before = Pages();
    // The switches turned on and off again leave every page as it was.
    Options().FoldKanaItem->trigger();
    Options().InDescriptionItem->trigger();
    Options().FoldKanaItem->trigger();
    Options().InDescriptionItem->trigger();
    const std::vector<QImage> after = Pages();
    ASSERT_EQ(before.size(), after.size());
    for (size_t page = 0; page < before.size(); ++page)
        EXPECT_EQ(before[page], after[page]) << "page " << page;
    // The list shows what the search of the catalog alone lists.
    EXPECT_EQ(Listed(), Found("テニス", false, false));

    // Each menu beside one of its items but the added ones: every item it
    // had draws the same, where the additions moved it (the File menu's 終了
    // one row down, past 「検索結果を書き出す…」).
    QAction *exportItem = nullptr;
    for (QAction *item : probe_->FileMenu()->actions())
        if (item->text() == QStringLiteral("検索結果を書き出す…"))
            exportItem = item;
    ASSERT_NE(exportItem, nullptr);
    const QList<QAction *> viewItems = probe_->ViewMenu()->actions();
    const qsizetype switches = viewItems.indexOf(Options().FoldKanaItem);
    ASSERT_GT(switches, 0);
    ASSERT_TRUE(viewItems[switches - 1]->isSeparator());
    ASSERT_EQ(viewItems.indexOf(Options().InDescriptionItem), switches + 1);
    const std::vector<const QAction *> added{exportItem, viewItems[switches - 1], Options().FoldKanaItem,
                                             Options().InDescriptionItem};
    for (QMenu *menu : {probe_->ViewMenu(), probe_->FileMenu()}) {
        QMenu alone;
        alone.setFont(menu->font());
        QActionGroup group(&alone);
        std::vector<std::pair<QAction *, QAction *>> kept;  // (the menu's, the copy)
        for (QAction *original : menu->actions()) {
            if (std::find(added.begin(), added.end(), original) != added.end())
                continue;
            QAction *copy =
                original->isSeparator() ? alone.addSeparator() : alone.addAction(original->icon(), original->text());
            copy->setCheckable(original->isCheckable());
            copy->setChecked(original->isChecked());
            copy->setEnabled(original->isEnabled());
            copy->setShortcut(original->shortcut());
            if (original->menu())
                copy->setMenu(new QMenu(&alone));
            if (copy->isCheckable())
                group.addAction(copy);
            kept.emplace_back(original, copy);
        }
        ASSERT_EQ(kept.size() + (menu == probe_->FileMenu() ? 1 : 3), menu->actions().size());
        // As wide as the menu, which its added items may widen: a shortcut
        // and a submenu's arrow stand at its right.
        const QImage shown = Shown(*menu);
        alone.setMinimumWidth(menu->width());
        const QImage expected = Shown(alone);
        ASSERT_EQ(expected.width(), shown.width());
        for (const auto &[original, copy] : kept) {
            const QRect item = alone.actionGeometry(copy);
            const QRect there = menu->actionGeometry(original);
            ASSERT_EQ(there.left(), item.left()) << original->text().toStdString();
            ASSERT_EQ(there.height(), item.height()) << original->text().toStdString();
            // The item's row inside the menu's frame.
            const QRect row = item & QRect(QPoint(0, 0), expected.size()).adjusted(2, 2, -2, -2);
            EXPECT_TRUE(shown.copy(row.translated(0, there.top() - item.top())) == expected.copy(row))
                << original->text().toStdString();
        }
    }
}

}  // namespace
