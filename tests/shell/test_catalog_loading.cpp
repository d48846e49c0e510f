// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CatalogLoading.h"

#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/TestImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Loads catalogs from temporary folders and an image, either with LoadDisc, whose result is
// checked as soon as it returns, or with StartLoadingDisc, whose reading may go on afterwards. The
// fixture gathers error reports in a list, so a quiet load leaves it empty and a failed one adds
// an entry. Tests write a DBFile, load it into the shared Softs, then look at the titles and the
// reports. For a started load the order matters: the test must wait or run the event loop before
// it can judge how the reading ended.
class CatalogLoadingTest : public ::testing::Test {
protected:
    CatalogLoadingTest()
    {
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }

    std::filesystem::path PathOf(const char *name) const
    {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }

    QTemporaryDir folder;
    QStringList reports;
};

TEST_F(CatalogLoadingTest, ReadableCatalogLoadsSilentlyFromAFolderAndFromAnImage)
{
    TRecordFields title;
    title.Title = Sjis("テニス物語");
    std::filesystem::create_directories(PathOf("disc"));
    // The folder must exist first, as ofstream creates none. The unnamed stream closes at the end
    // of this statement, so the file is complete on disk when the image is made from the folder.
    std::ofstream(PathOf("disc/DBFile"), std::ios::binary) << BuildCatalog({title, title, title});
    WriteTestImage(PathOf("disc"), PathOf("disc.iso"));

    for (const char *name : {"disc", "disc.iso"}) {
        // Both passes use the same Softs. An empty stream is loaded in between so that the count
        // of 3 has to come from this pass and not from the one before.
        std::istringstream nothing;
        Softs.LoadFromStream(nothing);
        const auto disc = LoadDisc(Softs, PathOf(name));
        ASSERT_TRUE(disc) << name;
        EXPECT_EQ(disc->Location(), PathOf(name));
        EXPECT_EQ(Softs.Count(), 3) << name;
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CatalogLoadingTest, FailureIsReportedWithItsReasonAndOnStandardError)
{
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    std::filesystem::create_directories(PathOf("broken"));
    std::ofstream(PathOf("broken/DBFile"), std::ios::binary) << BuildCatalog({badGenre});
    std::ofstream(PathOf("text.iso")) << "no image";

    // Four ways to fail: a folder without a DBFile, a catalog with an unusable record, a file that
    // is no disc image, and a path where nothing exists.
    for (const char *name : {".", "broken", "text.iso", "none.iso"}) {
        // Emptied on each pass so that the size of 1 below counts this failure alone.
        reports.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadDisc(Softs, PathOf(name)));
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(reports.size(), 1) << name;
        // The report's text and reason, on one line.
        QString line = reports[0];
        // A report "A", newline, "B" is thus expected on the terminal as "sorvanto: A / B" with
        // one newline at the end.
        line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        EXPECT_EQ(terminal, "sorvanto: " + line.toStdString() + "\n");
    }
}

// Started, the load returns with the titles counted while they are still
// read; a failure of the reading is reported once it is over, and the
// program's event loop ends with status 1.
TEST_F(CatalogLoadingTest, AStartedLoadReportsAFailedReadingAndEndsTheProgram)
{
    TRecordFields title;
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    // The bad record comes last, at position 2 counting from zero, which is the "record 2" looked
    // for in the report.
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title, badGenre});

    // The start succeeds because the file is there and its titles can be counted; the bad genre
    // shows up only in the reading that follows.
    ASSERT_TRUE(StartLoadingDisc(Softs, PathOf(".")));
    EXPECT_EQ(Softs.Count(), 3);
    EXPECT_TRUE(reports.isEmpty());
    // Status 2 tells a timeout apart from the 1 that the failed reading is expected to give.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });  // never waits for ever
    EXPECT_EQ(QCoreApplication::exec(), 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(
        MessageText(TMessage::CatalogBroken, {QString::fromStdString((PathOf(".") / "DBFile").string())})))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("record 2"))) << reports[0].toStdString();
}

TEST_F(CatalogLoadingTest, AStartedLoadOfAGoodCatalogEndsQuietly)
{
    TRecordFields title;
    title.Title = Sjis("テニス物語");
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title});

    ASSERT_TRUE(StartLoadingDisc(Softs, PathOf(".")));
    // Waiting blocks until the reading is over; the events are then processed so that a report
    // queued for this thread would have arrived before the list is checked.
    EXPECT_TRUE(Softs.WaitForListing());
    QCoreApplication::processEvents();
    EXPECT_EQ(Softs.Listed(1).Title, title.Title);
    EXPECT_TRUE(reports.isEmpty());
}

// Records whether its widget has been painted.
class TPaintSeen final : public QObject {
public:
    explicit TPaintSeen(QWidget &widget) { widget.installEventFilter(this); }
    bool Painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Once set, the flag stays set, whatever events follow.
        Painted = Painted || event->type() == QEvent::Paint;
        // False passes the event on, so the window still handles its own painting.
        return false;
    }
};

// With a window on show, the titles are read once it has been painted: not
// while the start is still making and showing it.
TEST_F(CatalogLoadingTest, AStartedLoadReadsOnceTheWindowOnShowIsPainted)
{
    TRecordFields title;
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title});

    QWidget window;
    window.resize(200, 100);
    const TPaintSeen seen(window);
    bool read = false;
    bool paintedBeforeRead = false;
    // The flag is copied at the moment the callback runs. Looking at it only after the wait would
    // also pass if the painting had come later than the callback.
    ASSERT_TRUE(StartLoadingDisc(Softs, PathOf("."), [&] {
        read = true;
        paintedBeforeRead = seen.Painted;
    }));
    window.show();
    // Sleeping runs no event loop, so a load that did not wait for the painting would have 200 ms
    // to finish two titles and be caught by the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(Softs.Loading()) << "read before the window had its chance to paint";
    // qWaitFor processes events, which lets the window paint and the held-back reading go ahead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return read; }, 10000));
    EXPECT_TRUE(paintedBeforeRead);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CatalogLoadingTest, AStartedLoadOfAMissingFileIsRefusedAtOnce)
{
    // The temporary folder is still empty. The report is checked without running any events, so
    // the refusal has to be made inside the call itself.
    EXPECT_FALSE(StartLoadingDisc(Softs, PathOf(".")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("DBFile"))) << reports[0].toStdString();
}

TEST_F(CatalogLoadingTest, MissingFileIsNamed)
{
    EXPECT_FALSE(LoadDisc(Softs, PathOf(".")));
    ASSERT_EQ(reports.size(), 1);
    // The expected path is built from the same PathOf(".") that was passed in, so both spell the
    // folder alike.
    EXPECT_TRUE(reports[0].contains(QString::fromStdString((PathOf(".") / "DBFile").string())))
        << reports[0].toStdString();
}

}  // namespace
