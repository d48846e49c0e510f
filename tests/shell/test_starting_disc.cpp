// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The disc the program starts on: the one named, the one in the working
// directory, or, started from elsewhere with none named (as from the
// desktop's menu, in the home folder), the one chosen in the open dialog.

#include "shell/StartingDisc.h"

#include "catalog/SoftUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "shell/CommandLine.h"
#include "tests/shell/ShellTestDiscs.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Fails the test when a modal window comes up, and closes it, so that a
// start that should not ask cannot wait for a user.
class TNoDialogExpected {
public:
    TNoDialogExpected()
    {
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window came up: " << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        poll_.start(10);
    }

private:
    QTimer poll_;
};

class StartingDiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetRecentDiscs();
        SetErrorReportSink([this](const QString &message) { reports << message; });
        fs::create_directories(home);
    }

    // The start with these arguments, from the working directory.
    static TStartingDisc Start(const std::vector<std::string> &args, const fs::path &workingDirectory)
    {
        return DiscAtStart(ParseCommandLine(args, workingDirectory));
    }

    TTempFolder folder;
    const fs::path home = folder / "home/user";
    QStringList reports;
};

TEST_F(StartingDiscTest, ADiscNamedOrTheOneInTheWorkingDirectoryOpensWithoutAsking)
{
    const fs::path disc = WriteDisc(folder, "games/disc", {"一", "二"});
    const TNoDialogExpected noDialog;
    const struct {
        std::vector<std::string> Args;
        fs::path WorkingDirectory;
    } cases[] = {
        {{disc.string()}, home},
        {{"../../games/disc"}, home},
        {{}, disc},
    };
    for (const auto &c : cases) {
        const TStartingDisc start = Start(c.Args, c.WorkingDirectory);
        ASSERT_TRUE(start.Disc) << c.WorkingDirectory;
        EXPECT_EQ(start.Disc->Catalog.Count(), 2);
        EXPECT_EQ(fs::canonical(start.Disc->Disc->Location()), disc);
        EXPECT_EQ(start.ExitStatus, 0);
        // Remembered once its titles are read.
        EXPECT_TRUE(start.Disc->Catalog.WaitForListing());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(RecentDiscs(), QStringList({PathText(disc)}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartingDiscTest, ADiscToStartOnThatDoesNotOpenEndsTheStartWithStatusOne)
{
    fs::create_directories(folder / "empty");
    folder.Write("broken/DBFile", BuildCatalog({[] {
                     TRecordFields badGenre;
                     badGenre.Genre = 20;  // no genre text and no table entry
                     return badGenre;
                 }()}));
    const TNoDialogExpected noDialog;
    const struct {
        std::vector<std::string> Args;
        fs::path WorkingDirectory;
        fs::path Catalog;  // named in the message
    } cases[] = {
        {{"empty"}, folder.Path(), folder / "empty/DBFile"},
        {{"nowhere"}, folder.Path(), folder / "nowhere/DBFile"},
        {{}, folder / "broken", folder / "broken/DBFile"},
    };
    for (const auto &c : cases) {
        reports.clear();
        TStartingDisc start = Start(c.Args, c.WorkingDirectory);
        if (c.Args.empty()) {
            // A catalog that opens starts with its title page while its
            // titles are read: the record that fails is told then, and ends
            // the program with status 1.
            ASSERT_TRUE(start.Disc) << c.Catalog;
            EXPECT_TRUE(reports.isEmpty()) << c.Catalog;
            Softs = std::move(start.Disc->Catalog);
            QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });  // never waits for ever
            EXPECT_EQ(QCoreApplication::exec(), 1) << c.Catalog;
            Softs = TSofts();
        } else {
            EXPECT_FALSE(start.Disc) << c.Catalog;
            EXPECT_EQ(start.ExitStatus, 1) << c.Catalog;
        }
        ASSERT_EQ(reports.size(), 1) << c.Catalog;
        EXPECT_TRUE(reports[0].contains(PathText(c.Catalog))) << reports[0].toStdString();
    }
    // A disc whose titles failed is not offered again.
    EXPECT_TRUE(RecentDiscs().isEmpty());
}

// The desktop's menu entry starts the program in the home folder with no
// argument: the open dialog comes up, and the disc chosen there opens.
TEST_F(StartingDiscTest, StartedFromTheHomeFolderTheDialogAsksAndTheDemoDiscOpens)
{
    // The demo disc as a folder and as its image.
    for (const char *demo : {SORVANTO_DEMO_DISC, SORVANTO_DEMO_IMAGE}) {
        ForgetRecentDiscs();
        bool asked = false;
        WhenOpenDiscDialogShows([&](TOpenDiscDialog &dialog) {
            asked = true;
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ディスクを開く"));
            EXPECT_EQ(dialog.FileDialog->directory().absolutePath(), QDir::homePath());
            TypeInFileDialog(dialog, demo);
        });
        const TStartingDisc start = Start({}, home);
        EXPECT_TRUE(asked) << demo;
        ASSERT_TRUE(start.Disc) << demo;
        EXPECT_EQ(start.Disc->Disc->Location(), fs::path(demo));
        EXPECT_EQ(start.Disc->Catalog.Count(), 320);
        EXPECT_EQ(RecentDiscs(), QStringList({QString::fromUtf8(demo)}));
        EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
    }
}

// An image named on the command line opens without asking, as a folder does.
TEST_F(StartingDiscTest, AnImageNamedOpensWithoutAsking)
{
    const TNoDialogExpected noDialog;
    const TStartingDisc start = Start({SORVANTO_DEMO_IMAGE}, home);
    ASSERT_TRUE(start.Disc);
    EXPECT_EQ(start.Disc->Disc->Kind(), TDiscKind::Image);
    EXPECT_EQ(start.Disc->Catalog.Count(), 320);
    EXPECT_EQ(start.ExitStatus, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartingDiscTest, CancellingTheDialogEndsTheStartQuietly)
{
    WhenOpenDiscDialogShows([](TOpenDiscDialog &dialog) {
        dialog.FileDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    const TStartingDisc start = Start({}, home);
    EXPECT_FALSE(start.Disc);
    EXPECT_EQ(start.ExitStatus, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
}

TEST_F(StartingDiscTest, AChosenDiscThatDoesNotOpenIsToldAndTheDialogAsksAgain)
{
    const fs::path broken = folder.Write("broken/DBFile", std::string(10, '\0')).parent_path();
    fs::remove(broken / "DBFile");
    fs::create_directory(broken / "DBFile");  // held, but a folder
    const fs::path disc = WriteDisc(folder, "disc", {"ある"});
    int asked = 0;
    const std::function<void(TOpenDiscDialog &)> choose = [&](TOpenDiscDialog &dialog) {
        ++asked;
        TypeInFileDialog(dialog, asked == 1 ? broken : disc);
        if (asked == 1)
            WhenOpenDiscDialogShows(choose);
    };
    WhenOpenDiscDialogShows(choose);
    const TStartingDisc start = Start({}, home);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(PathText(broken / "DBFile"))) << reports[0].toStdString();
    ASSERT_TRUE(start.Disc);
    EXPECT_EQ(start.Disc->Disc->Location(), disc);
}

}  // namespace
