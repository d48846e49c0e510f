// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recent discs: newest first, at most eight, each once, kept in the
// user's settings; a disc that has gone is dropped with a message.

#include "shell/RecentDiscs.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "tests/shell/ShellTestDiscs.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class RecentDiscsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetRecentDiscs();
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }

    QString Disc(int n) const { return PathText(folder / ("disc" + std::to_string(n))); }

    TTempFolder folder;
    QStringList reports;
};

TEST_F(RecentDiscsTest, NewestFirstAtMostEightEachOnce)
{
    for (int n = 0; n < 10; ++n)
        TRecentDiscs().Add(Disc(n).toStdString());
    const QStringList eightNewest = {Disc(9), Disc(8), Disc(7), Disc(6), Disc(5), Disc(4), Disc(3), Disc(2)};
    EXPECT_EQ(RecentDiscs(), eightNewest);
    EXPECT_EQ(TRecentDiscs::Limit, 8);

    // Opened again, a disc moves to the top; the others keep their order.
    TRecentDiscs().Add(Disc(5).toStdString());
    EXPECT_EQ(RecentDiscs(), QStringList({Disc(5), Disc(9), Disc(8), Disc(7), Disc(6), Disc(4), Disc(3), Disc(2)}));
    // One that had dropped out comes back at the top, and the oldest goes.
    TRecentDiscs().Add(Disc(0).toStdString());
    EXPECT_EQ(RecentDiscs(), QStringList({Disc(0), Disc(5), Disc(9), Disc(8), Disc(7), Disc(6), Disc(4), Disc(3)}));

    TRecentDiscs().Remove(Disc(9));
    EXPECT_EQ(RecentDiscs(), QStringList({Disc(0), Disc(5), Disc(8), Disc(7), Disc(6), Disc(4), Disc(3)}));
}

TEST_F(RecentDiscsTest, EachDiscHasOneSpelling)
{
    const fs::path disc = folder / "ディスク 1";
    const struct {
        fs::path Spelling;
    } spellings[] = {
        {disc},
        {folder / "ディスク 1/"},
        {folder / "other/../ディスク 1"},
        {folder / "./ディスク 1/."},
    };
    for (const auto &s : spellings) {
        TRecentDiscs().Add(s.Spelling);
        EXPECT_EQ(RecentDiscs(), QStringList({PathText(disc)})) << s.Spelling;
    }
    // A relative name is taken from the working directory.
    TRecentDiscs().Add("relative/disc.iso");
    EXPECT_EQ(RecentDiscs().front(), QDir::current().absoluteFilePath(QStringLiteral("relative/disc.iso")));
}

TEST_F(RecentDiscsTest, KeptInTheUsersSettingsFile)
{
    TRecentDiscs().Add(Disc(1).toStdString());
    TRecentDiscs().Add(Disc(2).toStdString());

    // Where the program keeps it, below the test program's settings folder
    // rather than the user's: organisation and application "sorvanto".
    const QString file = QSettings(QStringLiteral("sorvanto"), QStringLiteral("sorvanto")).fileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/sorvanto/sorvanto.conf"))) << file.toStdString();
    EXPECT_FALSE(file.startsWith(QDir::homePath() + QLatin1Char('/'))) << file.toStdString();
    QFile settings(file);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(settings.readAll());
    EXPECT_TRUE(text.contains(Disc(2) + QStringLiteral(", ") + Disc(1))) << text.toStdString();

    // A list edited by hand keeps its order; blanks and repeats are left out.
    QSettings(QStringLiteral("sorvanto"), QStringLiteral("sorvanto"))
        .setValue(QStringLiteral("RecentDiscs"), QStringList({Disc(3), QString(), Disc(4), Disc(3)}));
    EXPECT_EQ(RecentDiscs(), QStringList({Disc(3), Disc(4)}));
}

TEST_F(RecentDiscsTest, ADiscThatHasGoneIsDroppedWithAMessage)
{
    const fs::path disc = WriteDisc(folder, "there", {"ある"});
    const fs::path image = folder.Write("image.iso", "not read here");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    const struct {
        fs::path Disc;
        bool Gone;
    } cases[] = {
        {disc, false},
        {image, false},
        {folder / "nowhere", true},
        {folder / "dangling", true},
    };
    for (const auto &c : cases) {
        ForgetRecentDiscs();
        reports.clear();
        TRecentDiscs().Add(disc);
        TRecentDiscs().Add(c.Disc);
        EXPECT_EQ(IsGone(PathText(c.Disc)), c.Gone) << c.Disc;
        EXPECT_EQ(DropGoneDisc(PathText(c.Disc)), c.Gone) << c.Disc;
        if (c.Gone) {
            EXPECT_EQ(RecentDiscs(), QStringList({PathText(disc)})) << c.Disc;
            EXPECT_EQ(reports, QStringList({MessageText(TMessage::RecentDiscGone, {PathText(c.Disc)})}));
        } else {
            EXPECT_EQ(RecentDiscs().front(), PathText(c.Disc));
            EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('|')).toStdString();
        }
    }
}

}  // namespace
