#include "shell/CatalogLoading.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/pages/PageTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class CatalogLoadingTest : public ::testing::Test {
protected:
    CatalogLoadingTest()
    {
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }

    std::string PathOf(const char *name) const { return folder.filePath(QString::fromUtf8(name)).toStdString(); }

    QTemporaryDir folder;
    QStringList reports;
};

TEST_F(CatalogLoadingTest, ReadableCatalogLoadsSilently)
{
    TRecordFields title;
    title.Title = Sjis("テニス物語");
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title, title});

    EXPECT_TRUE(LoadCatalogFile(Softs, PathOf("DBFile")));
    EXPECT_EQ(Softs.Count(), 3);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CatalogLoadingTest, FailureIsReportedWithItsReasonAndOnStandardError)
{
    TRecordFields badGenre;
    badGenre.Genre = 20;  // no genre text and no table entry
    std::ofstream(PathOf("Broken"), std::ios::binary) << BuildCatalog({badGenre});

    for (const char *name : {"DBFile", "Broken"}) {
        reports.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadCatalogFile(Softs, PathOf(name)));
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(reports.size(), 1) << name;
        // The report's text and reason, on one line.
        QString line = reports[0];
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
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title, badGenre});

    ASSERT_TRUE(StartCatalogLoad(Softs, PathOf("DBFile")));
    EXPECT_EQ(Softs.Count(), 3);
    EXPECT_TRUE(reports.isEmpty());
    QTimer::singleShot(10000, [] { QCoreApplication::exit(2); });  // never waits for ever
    EXPECT_EQ(QCoreApplication::exec(), 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(
        reports[0].startsWith(MessageText(TMessage::CatalogUnreadable, {QString::fromStdString(PathOf("DBFile"))})))
        << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("record 2"))) << reports[0].toStdString();
}

TEST_F(CatalogLoadingTest, AStartedLoadOfAGoodCatalogEndsQuietly)
{
    TRecordFields title;
    title.Title = Sjis("テニス物語");
    std::ofstream(PathOf("DBFile"), std::ios::binary) << BuildCatalog({title, title});

    ASSERT_TRUE(StartCatalogLoad(Softs, PathOf("DBFile")));
    EXPECT_TRUE(Softs.WaitForListing());
    QCoreApplication::processEvents();
    EXPECT_EQ(Softs.Listed(1).Title, title.Title);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(CatalogLoadingTest, AStartedLoadOfAMissingFileIsRefusedAtOnce)
{
    EXPECT_FALSE(StartCatalogLoad(Softs, PathOf("DBFile")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("DBFile"))) << reports[0].toStdString();
}

TEST_F(CatalogLoadingTest, MissingFileIsNamed)
{
    EXPECT_FALSE(LoadCatalogFile(Softs, PathOf("DBFile")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("DBFile"))) << reports[0].toStdString();
}

}  // namespace
