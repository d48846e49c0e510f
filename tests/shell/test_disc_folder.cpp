// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on a disc in any folder: `sorvanto DISC` from another working
// directory, with a relative name holding a blank and Japanese characters.

#include "catalog/SoftUnit.h"
#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "platform/DiscFiles.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "shell/CatalogLoading.h"
#include "shell/CommandLine.h"
#include "shell/MainFormUnit.h"
#include "shell/ProgramWindows.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/RecordBuilder.h"
#include "toolkit/ExLabelUnit.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Takes a disc that lies outside the working directory from its argument to the pages, first
// inside the test and then by starting the program itself. The fixture builds the disc in a
// temporary folder; the first test passes it through ParseCommandLine, LoadDisc and
// TProgramWindows in that order and looks at the pictures and media the pages found. The other
// tests run the program as a child process and judge it by its exit status and its output.
const std::string DiscName = "ディスク 1";

// Creates missing parent folders, so "bmp/T.BMP" needs no preparation. The stream is a temporary
// and closes within the statement, so the file is complete on return.
void WriteFile(const fs::path &file, const std::string &bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A picture encoded in the format and scrambled as the disc holds it.
std::string ScrambledPicture(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into `bytes`, which therefore holds the encoded picture as soon
    // as it is saved.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    std::vector<uint8_t> scrambled(bytes.begin(), bytes.end());
    ScrambleBytes(scrambled);
    return {scrambled.begin(), scrambled.end()};
}

// A folder holding the disc folder, and the disc: one title with a picture,
// both covers and a media file.
class DiscFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on a disc that was never built.
        ASSERT_TRUE(base.isValid());
        TRecordFields title;
        title.Title = Sjis("遠くのディスク");
        // The record holds bare file names; the files themselves go into the bmp and avi folders
        // below the disc.
        title.TitlePictureFile = "T.BMP";
        title.CoverFile = "F.JPG";
        title.BackCoverFile = "B.JPG";
        title.MediaFiles = "DEMO.AVI";
        WriteFile(Disc() / "DBFile", BuildCatalog({title}));
        // The three pictures differ in size, so a size check also tells whether the right one was
        // loaded.
        WriteFile(Disc() / "bmp/T.BMP", ScrambledPicture({100, 80}, "BMP"));
        WriteFile(Disc() / "bmp/F.JPG", ScrambledPicture({300, 200}, "JPG"));
        WriteFile(Disc() / "bmp/B.JPG", ScrambledPicture({300, 150}, "JPG"));
        WriteFile(Disc() / "avi/DEMO.AVI", "opened, never played");
    }

    void TearDown() override
    {
        // Softs is shared by the tests, so its titles would otherwise outlast the disc folder,
        // which is deleted with the fixture.
        std::istringstream nothing;
        Softs.LoadFromStream(nothing);
    }

    fs::path Base() const { return base.path().toStdString(); }
    fs::path Disc() const { return Base() / DiscName; }

    QTemporaryDir base;
};

}  // namespace

TEST_F(DiscFolderTest, RelativeFolderIsReadFromAnotherWorkingDirectory)
{
    // Both conditions keep the test honest: with a disc in the working directory, a path wrongly
    // taken relative to it could still succeed.
    ASSERT_NE(fs::current_path(), Disc());
    ASSERT_FALSE(fs::exists("DBFile")) << "the working directory must not hold a disc";

    // Base() is passed as the working directory while the process stays elsewhere, so the name has
    // to come back as Base() / DiscName for the load to find it.
    const TCommandLine line = ParseCommandLine({DiscName}, Base());
    ASSERT_EQ(line.Action, TCommandAction::Run);
    const auto disc = LoadDisc(Softs, line.DiscRoot);
    ASSERT_TRUE(disc);
    ASSERT_EQ(Softs.Count(), 1);
    const TProgramWindows windows(Softs, disc);

    // No title is chosen first: the detail page must already show the picture of the only title
    // once the windows are built.
    TDetailPage &detail = *TMainFormProbe(*MainForm).DetailPage();
    EXPECT_EQ(detail.Panel()->TitlePicture()->Bitmap().size(), QSize(100, 80));
    EXPECT_TRUE(detail.Panel()->PictureError().isEmpty()) << detail.Panel()->PictureError().toStdString();

    // Unlike the detail page, this page is told which title to load before its covers are checked.
    TMainFormProbe(*MainForm).BMPPage()->LoadSoft(0);
    EXPECT_EQ(TMainFormProbe(*MainForm).BMPPage()->Panel()->FrontPicture.size(), QSize(300, 200));
    EXPECT_EQ(TMainFormProbe(*MainForm).BMPPage()->Panel()->BackPicture.size(), QSize(300, 150));

    TMediaPlayer &player = *detail.Panel()->MediaPanel()->Player();
    // The name is taken from the panel's list, not built from Disc(), so opening it also checks
    // the path made from the catalog's "DEMO.AVI".
    player.FileName = detail.Panel()->MediaPanel()->MediaList().at(0);
    EXPECT_NO_THROW(player.Open()) << player.FileName;
    EXPECT_EQ(player.Mode(), TMediaMode::Stopped);
    player.Close();
}

namespace {

struct TProgramRun {
    // Stays -1 when the program does not start, crashes or runs out of time, so it cannot be
    // mistaken for the expected 0 or 2.
    int Status = -1;
    QString Out;
    QString Err;
};

// Runs the program with no display at all: answers that need none must come
// before the application object exists.
TProgramRun RunProgram(const QStringList &args, const fs::path &workingDir)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept. QT_QPA_PLATFORM goes too, since a value such as
    // "offscreen" set for the tests would let the program start its windows without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(workingDir.string()));
    program.start(QStringLiteral(SORVANTO_PROGRAM), args);
    TProgramRun run;
    if (program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit)
        run.Status = program.exitCode();
    else
        program.kill();
    // Read after a failure as well, so that the checks can print what the program said.
    run.Out = QString::fromUtf8(program.readAllStandardOutput());
    run.Err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

}  // namespace

TEST_F(DiscFolderTest, HelpAndVersionNeedNoDisplay)
{
    const TProgramRun version = RunProgram({QStringLiteral("--version")}, Base());
    EXPECT_EQ(version.Status, 0) << version.Err.toStdString();
    EXPECT_EQ(version.Out, QStringLiteral("sorvanto 1.00\n"));

    // The disc named here does not exist, so help has to be answered before any attempt to open
    // it.
    const TProgramRun help = RunProgram({QStringLiteral("/nowhere"), QStringLiteral("--help")}, Base());
    EXPECT_EQ(help.Status, 0) << help.Err.toStdString();
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("usage: sorvanto [DISC]"))) << help.Out.toStdString();
}

TEST_F(DiscFolderTest, WrongArgumentsEndWithUsage)
{
    const TProgramRun run = RunProgram({QStringLiteral("a"), QStringLiteral("b")}, Base());
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("more than one disc given"))) << run.Err.toStdString();
}

// A folder without DBFile: the program says which file it could not open
// and shows no window. (The error box waits for a user; the test reads the
// same message on standard error and ends the program.)
TEST_F(DiscFolderTest, FolderWithoutCatalogIsNamed)
{
    const fs::path empty = Base() / "空の フォルダ";
    fs::create_directory(empty);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The error box needs a working platform, though no real screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(Disc().string()));  // a disc, yet not the one named
    // Waiting for output watches only the current read channel; left on standard output, the loop
    // below would miss the message.
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(SORVANTO_PROGRAM), {QStringLiteral("../空の フォルダ")});
    // The path is expected unresolved, with the ".." still in it, since it is joined to the
    // working directory as typed.
    const QString expected = QStringLiteral("sorvanto: ")
                             + MessageText(TMessage::CatalogMissing,
                                           {QString::fromStdString((Disc() / "../空の フォルダ" / "DBFile").string())});
    QString err;
    // The message may arrive in pieces, so they are gathered until it is whole. The wait fails
    // after 30 seconds of silence or when the program ends, which stops the loop.
    while (!err.contains(expected) && program.waitForReadyRead(30000))
        err += QString::fromUtf8(program.readAllStandardError());
    // Taken before the kill: a program still running after its message is one waiting at the error
    // box, not one that has already quit.
    const bool stillShowingTheError = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(err.contains(expected)) << err.toStdString();
    EXPECT_TRUE(stillShowingTheError);
}
