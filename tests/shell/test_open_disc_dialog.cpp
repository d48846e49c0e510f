// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The open dialog, driven through its widgets from the keyboard: a disc
// folder, the catalog file or an image chosen in Qt's file dialog, or a
// recent disc from the list beside it.

#include "shell/OpenDiscDialog.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/shell/ShellTestDiscs.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs each test against a real dialog and a folder of its own. A test writes discs into the
// folder, puts some into the stored list of recent discs, then builds a dialog, which takes its
// rows from that list. Keys and clicks go to the child widgets, and the outcome is read from the
// result, the chosen disc and the messages caught in reports. The recent discs must be added
// before the dialog is built, as the tests do throughout.
class OpenDiscDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recent discs outlive a single TRecentDiscs object, so a list left by an earlier test
        // would show up here. Tests that expect no list, or a certain row first, need it empty.
        ForgetRecentDiscs();
        // Messages land in the running test's own list, where they can be compared, and each SetUp
        // puts its own sink in place of the last.
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }

    // The dialog shown and active, as the user meets it.
    std::unique_ptr<TOpenDiscDialog> ShownDialog()
    {
        auto dialog = std::make_unique<TOpenDiscDialog>();
        dialog->show();
        dialog->activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the dialog. The wait matters: keys and focus checks depend on the window being
        // active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // As a member it outlives the dialogs, which are locals of the test bodies, so the files stay
    // on disk while a dialog looks at them.
    TTempFolder folder;
    QStringList reports;
};

TEST_F(OpenDiscDialogTest, SpeaksJapaneseAndOffersDiscs)
{
    const auto dialog = ShownDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ディスクを開く"));
    // Qt's own texts, from its Japanese translations.
    const auto *buttons = dialog->FileDialog->findChild<QDialogButtonBox *>();
    // Stops the test before a null pointer is followed; the same goes for the two buttons below.
    ASSERT_TRUE(buttons);
    ASSERT_TRUE(buttons->button(QDialogButtonBox::Open));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().startsWith(QStringLiteral("開く")))
        << buttons->button(QDialogButtonBox::Open)->text().toStdString();
    ASSERT_TRUE(buttons->button(QDialogButtonBox::Cancel));
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")))
        << buttons->button(QDialogButtonBox::Cancel)->text().toStdString();
    EXPECT_EQ(
        dialog->FileDialog->nameFilters(),
        QStringList({QStringLiteral("ディスク (DBFile *.iso *.cue *.bin *.img *.chd *.ccd *.mds *.mdf *.nrg *.toc)"),
                     QStringLiteral("すべてのファイル (*)")}));
    EXPECT_EQ(dialog->FileDialog->fileMode(), QFileDialog::ExistingFile);
    // The tests reach into the file dialog with findChild, which works on Qt's own widgets and
    // finds nothing in a platform's native dialog.
    EXPECT_TRUE(dialog->FileDialog->testOption(QFileDialog::DontUseNativeDialog));
    // Without recent discs the file dialog stands alone, in the home folder,
    // with the focus on the file name.
    EXPECT_FALSE(dialog->RecentList->isVisible());
    // A hidden list must leave no gap: the file dialog's left edge lies no further in than the
    // layout's margin.
    EXPECT_LE(dialog->FileDialog->x(), dialog->layout()->contentsMargins().left());
    EXPECT_EQ(dialog->FileDialog->directory().absolutePath(), QDir::homePath());
    EXPECT_EQ(QApplication::focusWidget(), FileNameEdit(*dialog));
}

TEST_F(OpenDiscDialogTest, RecentDiscsStandBesideNewestFirstAGoneOneGreyed)
{
    const fs::path older = WriteDisc(folder, "older", {"古い"});
    const fs::path newer = WriteDisc(folder, "newer", {"新しい"});
    // Added from oldest to newest, so the rows come out reversed: newer is row 0, gone.iso row 1,
    // older row 2. No gone.iso is ever written, which makes it the missing one.
    TRecentDiscs().Add(older);
    TRecentDiscs().Add(folder / "gone.iso");
    TRecentDiscs().Add(newer);

    const auto dialog = ShownDialog();
    QListWidget &list = *dialog->RecentList;
    ASSERT_TRUE(list.isVisible());
    ASSERT_EQ(list.count(), 3);
    const QString texts[] = {PathText(newer), PathText(folder / "gone.iso"), PathText(older)};
    // The grey is taken from the list's own palette, so the check holds under whatever style or
    // colours the tests run with.
    const QBrush greyed = list.palette().brush(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < 3; ++row) {
        const QListWidgetItem *item = list.item(row);
        EXPECT_EQ(item->text(), texts[row]);
        EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled) << row;  // greyed, yet it can be chosen
        // Checks both ways: row 1 must have the grey brush, and rows 0 and 2 must not.
        EXPECT_EQ(item->foreground() == greyed, row == 1) << row;
        EXPECT_EQ(item->data(Qt::AccessibleDescriptionRole).toString(),
                  row == 1 ? QStringLiteral("見つかりません") : QString())
            << row;
    }
    // The file dialog starts beside the newest disc.
    EXPECT_EQ(dialog->FileDialog->directory().absolutePath(), PathText(folder.Path()));

    // Readers find the list by its name, the label leads to it with Alt+R,
    // and the focus starts on the newest disc.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&list)->text(QAccessible::Name),
              QStringLiteral("最近使ったディスク"));
    EXPECT_EQ(dialog->RecentLabel->buddy(), &list);
    EXPECT_EQ(dialog->RecentLabel->text(), QStringLiteral("最近使ったディスク(&R)"));
    EXPECT_EQ(QApplication::focusWidget(), &list);
    EXPECT_EQ(list.currentRow(), 0);
    // Tab moves the focus into the file dialog first, so that Alt+R has to bring it back to the
    // list for the last check to pass.
    QTest::keyClick(&list, Qt::Key_Tab);
    EXPECT_TRUE(dialog->FileDialog->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &list);
}

TEST_F(OpenDiscDialogTest, EnterOnARecentDiscChoosesIt)
{
    const fs::path older = WriteDisc(folder, "older", {"古い"});
    TRecentDiscs().Add(older);
    TRecentDiscs().Add(WriteDisc(folder, "newer", {"新しい"}));

    const auto dialog = ShownDialog();
    // The list starts on row 0, the newer disc. Down goes to row 1, so a dialog that always took
    // the newest would fail here.
    QTest::keyClick(dialog->RecentList, Qt::Key_Down);
    QTest::keyClick(dialog->RecentList, Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->ChosenDisc(), older);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(OpenDiscDialogTest, AGoneRecentDiscIsTakenOutWithAMessageAndTheDialogStays)
{
    const fs::path disc = WriteDisc(folder, "disc", {"ある"});
    TRecentDiscs().Add(disc);
    TRecentDiscs().Add(folder / "gone");

    const auto dialog = ShownDialog();
    // The missing disc was added last, so it is the current row without any key pressed.
    ASSERT_EQ(dialog->RecentList->currentItem()->text(), PathText(folder / "gone"));
    QTest::keyClick(dialog->RecentList, Qt::Key_Return);
    EXPECT_EQ(reports, QStringList({MessageText(TMessage::RecentDiscGone, {PathText(folder / "gone")})}));
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->RecentList->count(), 1);
    EXPECT_EQ(dialog->RecentList->item(0)->text(), PathText(disc));
    // The entry must go from the stored list as well as from the widget, or it would be back in
    // the next dialog.
    EXPECT_EQ(RecentDiscs(), QStringList({PathText(disc)}));

    // The disc left is still a key away.
    QTest::keyClick(dialog->RecentList, Qt::Key_Return);
    // Return was pressed without choosing a row first, so the removal must have left the current
    // row on the remaining disc.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChosenDisc(), disc);
}

TEST_F(OpenDiscDialogTest, TheFileDialogChoosesADiscFolderItsCatalogOrAnImage)
{
    const fs::path disc = WriteDisc(folder, "ディスク 1", {"テニス"});
    const fs::path image = folder.Write("games/ゲーム.iso", "an image");
    // The cue names a game.bin that is not written, and the image holds plain text: choosing does
    // not depend on what an image contains.
    const fs::path cue = folder.Write("games/game.cue", "FILE \"game.bin\" BINARY\n");
    // A catalog file stands for its folder, so typing disc/DBFile yields disc. An image or a cue
    // sheet is yielded as typed.
    const struct {
        fs::path Typed;
        fs::path Chosen;
    } cases[] = {
        {disc, disc},
        {disc / "DBFile", disc},
        {image, image},
        {cue, cue},
    };
    for (const auto &c : cases) {
        // An accepted dialog has closed, so each path gets a new one.
        const auto dialog = ShownDialog();
        TypeInFileDialog(*dialog, c.Typed);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.Typed;
        EXPECT_FALSE(dialog->isVisible()) << c.Typed;
        EXPECT_EQ(dialog->ChosenDisc(), c.Chosen) << c.Typed;
    }
}

// The disc filter shows every kind of image whatever the letter case of its
// name, and what else a folder holds only under すべてのファイル.
TEST_F(OpenDiscDialogTest, TheDiscFilterShowsImagesOfEveryKindInAnyLetterCase)
{
    const QStringList images = {QStringLiteral("A.ISO"), QStringLiteral("b.Cue"), QStringLiteral("c.bin"),
                                QStringLiteral("d.IMG"), QStringLiteral("e.chd"), QStringLiteral("f.CCD"),
                                QStringLiteral("g.mds"), QStringLiteral("h.Mdf"), QStringLiteral("i.NRG"),
                                QStringLiteral("j.toc"), QStringLiteral("DBFile")};
    for (const QString &name : images + QStringList{QStringLiteral("readme.txt"), QStringLiteral("game")})
        folder.Write("games/" + name.toStdString(), "bytes");
    const auto dialog = ShownDialog();
    dialog->FileDialog->setDirectory(PathText(folder / "games"));
    auto *view = dialog->FileDialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
    ASSERT_TRUE(view);
    // Counts rows through the view's model and root index, so it sees what the filter lets
    // through. The root is asked for anew on each call, and the names are sorted so that the
    // view's order does not matter.
    const auto shown = [&] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    QStringList sorted = images;
    sorted.sort();
    // Qt reads the folder in the background, so the rows arrive some time after setDirectory and
    // have to be waited for.
    EXPECT_TRUE(WaitUntil([&] { return shown() == sorted; })) << shown().join(QLatin1Char(' ')).toStdString();
    dialog->FileDialog->selectNameFilter(dialog->FileDialog->nameFilters().back());
    // Eleven images plus readme.txt and game make 13 rows.
    EXPECT_TRUE(WaitUntil([&] { return shown().size() == images.size() + 2; }))
        << shown().join(QLatin1Char(' ')).toStdString();
}

TEST_F(OpenDiscDialogTest, AFolderThatIsNoDiscOpensToShowWhatItHolds)
{
    // The parent of the written disc has no catalog of its own, so it is an ordinary folder to the
    // dialog.
    const fs::path games = WriteDisc(folder, "games/disc", {"テニス"}).parent_path();
    const auto dialog = ShownDialog();
    TypeInFileDialog(*dialog, games);
    EXPECT_TRUE(dialog->isVisible());
    // The dialog has moved into the folder, which is what lets the bare name "disc" below be
    // resolved against it.
    EXPECT_EQ(dialog->FileDialog->directory().absolutePath(), PathText(games));

    // Its disc is then chosen by name.
    TypeInFileDialog(*dialog, "disc");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->ChosenDisc(), games / "disc");
}

TEST_F(OpenDiscDialogTest, EscapeCancelsFromEitherSide)
{
    // One recent disc makes the list visible, so it can take the focus in the second round.
    TRecentDiscs().Add(WriteDisc(folder, "disc", {"ある"}));
    for (bool inFileDialog : {false, true}) {
        const auto dialog = ShownDialog();
        // The two sides are different widget classes; the cast gives both branches the common type
        // QWidget.
        QWidget *from = inFileDialog ? static_cast<QWidget *>(FileNameEdit(*dialog)) : dialog->RecentList;
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << inFileDialog;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << inFileDialog;
        EXPECT_TRUE(dialog->ChosenDisc().empty()) << inFileDialog;
    }
}

TEST_F(OpenDiscDialogTest, ChooseDiscAsksModallyAndAnswersNothingWhenCancelled)
{
    const fs::path disc = WriteDisc(folder, "disc", {"ある"});
    for (bool cancel : {false, true}) {
        // Arranged before the call, because ChooseDisc does not return until the dialog has been
        // answered.
        WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) {
            if (cancel)
                dialog.FileDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            else
                TypeInFileDialog(dialog, disc);
        });
        const std::optional<fs::path> chosen = ChooseDisc(nullptr);
        // Cancelling gives an empty optional and not an empty path, so a caller can tell it by
        // has_value.
        EXPECT_EQ(chosen, cancel ? std::nullopt : std::optional<fs::path>(disc));
    }
}

}  // namespace

namespace {

// A file's row in the file dialog's detail view: its texts in Japanese
// (dates too), every column wide enough to show its texts whole.
TEST_F(OpenDiscDialogTest, TheFilesColumnsShowWholeWithJapaneseDates)
{
    {
        // The inner block closes the stream, so the file's size and time are settled before the
        // dialog reads them.
        std::ofstream file(folder.Path() / "disc.iso");
        file << "an image of a disc";
    }
    // Not ShownDialog, since the folder and the detail view are set before the window is first
    // shown.
    auto dialog = std::make_unique<TOpenDiscDialog>();
    dialog->FileDialog->setDirectory(QString::fromStdString(folder.Path().string()));
    dialog->FileDialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto *view = dialog->FileDialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    const QModelIndex root = view->rootIndex();
    ASSERT_TRUE(WaitUntil([&] { return view->model()->rowCount(view->rootIndex()) == 1; }));
    // Qt's file model has the columns name, size, type and date, numbered from 0, so 3 is the
    // date.
    const QModelIndex date = view->model()->index(0, 3, root);
    const QDateTime modified = QFileInfo(QString::fromStdString((folder.Path() / "disc.iso").string())).lastModified();
    // Year first and a 24-hour clock: a file changed on 3 April 2026 at 2:05 in the afternoon
    // reads 2026/04/03 14:05.
    EXPECT_EQ(date.data().toString(), modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    // Once the folder is read, every column is as wide as its texts.
    EXPECT_TRUE(WaitUntil([&] {
        // Size, type and date; the name column is checked separately below, as it needs room for
        // the icon too.
        for (int column = 1; column < 4; ++column) {
            const QString text = view->model()->index(0, column, root).data().toString();
            if (view->columnWidth(column) < view->fontMetrics().horizontalAdvance(text))
                return false;
        }
        return true;
    }));
    // The name column shows the name whole beside the others in the
    // dialog's own size.
    const QString name = view->model()->index(0, 0, root).data().toString();
    EXPECT_GT(view->columnWidth(0), view->fontMetrics().horizontalAdvance(name) + view->iconSize().width());
    // All columns together fit the viewport, so nothing has to be scrolled sideways to be read.
    EXPECT_LE(view->header()->length(), view->viewport()->width());
}

}  // namespace
