#include "shell/CatalogLoading.h"

#include "platform/ErrorReport.h"
#include "tests/support/PageTestSupport.h"

#include <QTemporaryDir>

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

TEST_F(CatalogLoadingTest, MissingFileIsNamed)
{
    EXPECT_FALSE(LoadCatalogFile(Softs, PathOf("DBFile")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("DBFile"))) << reports[0].toStdString();
}

}  // namespace
