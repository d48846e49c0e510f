// Every failure the user can meet, as the error report shows it: a text in
// the user's words naming the file as the disc names it, then the technical
// reason on a second line.

#include "catalog/Cp932.h"
#include "pages/SearchPageUnit.h"
#include "platform/DiscFiles.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "shell/CatalogLoading.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/ExEditUnit.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// The cases of the table prepare their disc through the fixture.
class MessagesTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { TMediaPlayer::SetNullAudio(true); }
    void SetUp() override
    {
        // The cases name files relative to the disc, such as "DBFile" and "avi/PIPE.AVI", and
        // LoadCover takes fs::current_path() as the disc's root, so the disc folder has to be the
        // working directory before a case runs.
        previous_ = fs::current_path();
        fs::current_path(disc.Path());
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }
    void TearDown() override
    {
        // The sink set in SetUp holds a pointer to this fixture, so it is taken out before the
        // fixture is destroyed; a later report would otherwise write into a dead list.
        SetErrorReportSink({});
        // Members are destroyed after TearDown, so the process has left the temporary folder by
        // the time disc goes.
        fs::current_path(previous_);
    }

    // Takes the bytes by value because ScrambleBytes changes them in place; the constant
    // NotAPicture can thus be passed directly.
    void WritePicture(const std::string &name, std::vector<uint8_t> bytes) const
    {
        ScrambleBytes(bytes);
        disc.Write("bmp/" + name, bytes);
    }

    // Public, because the table's lambdas reach it through a MessagesTest reference, and a derived
    // test class may not use a protected member that way.
    TTempFolder disc;
    QStringList reports;

private:
    fs::path previous_;
};

void LoadCover(const std::string &name)
{
    ReportExceptions([&] {
        QImage picture;
        LoadDiscPicture(fs::current_path(), picture, TPictureKind::Jpeg, name);
    });
}

// Open and Play share one ReportExceptions, so a throw from Open skips Play and yields one report,
// not two.
void OpenMedia(TMediaPlayer &player, const std::string &name)
{
    // The name is put together with the disc's backslashes, and the expected texts quote it in
    // this form, such as ".\avi\NONE.AVI".
    player.FileName = ".\\avi\\" + name;
    ReportExceptions([&] {
        player.Open();
        player.Play(true);
    });
}

struct TMessageCase {
    const char *Label;
    // Has to leave exactly one message in the reports by the time it returns. LoadCatalogFile is
    // called bare, so it must report by itself, while pictures, media and the keyword go through
    // ReportExceptions.
    std::function<void(MessagesTest &test, TMediaPlayer &player)> Fail;
    const char *Text;    // the first line, exactly
    const char *Reason;  // a part of the second line
};

const std::vector<uint8_t> NotAPicture = {'t', 'e', 'x', 't'};

TEST_F(MessagesTest, EachFailureIsToldInTheUsersWordsWithItsReasonBelow)
{
    const TMessageCase cases[] = {
        {"catalog missing", [](MessagesTest &, TMediaPlayer &) { LoadCatalogFile(Softs, "DBFile"); },
         "カタログファイル「DBFile」が見つかりません。ディスクのいちばん上のフォルダから起動してください。",
         "No such file or directory"},
        {"catalog a FIFO",
         [](MessagesTest &, TMediaPlayer &) {
             // Opening a FIFO for reading blocks until a writer comes, so a loader that opened it
             // before looking at its kind would hang here. ASSERT_EQ leaves just this lambda; the
             // loop then stops at the missing report.
             ASSERT_EQ(::mkfifo("DBFile", 0600), 0);
             LoadCatalogFile(Softs, "DBFile");
         },
         "カタログファイル「DBFile」はふつうのファイルではなく名前付きパイプ (FIFO)なので、読み込めません。",
         "not a regular file"},
        {"catalog with a bad record",
         [](MessagesTest &test, TMediaPlayer &) {
             TRecordFields record;
             record.Genre = 99;
             test.disc.Write("DBFile", BuildCatalog({record}));
             LoadCatalogFile(Softs, "DBFile");
         },
         "カタログファイル「DBFile」を読み込めません。ディスクが傷ついているか、ファイルが壊れています。",
         "genre code 99"},
        {"picture that is no picture",
         [](MessagesTest &test, TMediaPlayer &) {
             test.WritePicture("C1.JPG", NotAPicture);
             LoadCover("C1.JPG");
         },
         "画像ファイル「bmp\\C1.JPG」は壊れているか形式が違うため、表示できません。", "cannot be decoded"},
        {"empty picture",
         [](MessagesTest &test, TMediaPlayer &) {
             // The second byte of 表 in CP932 is 0x5C, the code of a backslash, so code that looked
             // for path separators byte by byte would cut this name in two.
             test.WritePicture("\x95\x5C\x8E\x86.JPG", {});  // 表紙.JPG
             LoadCover("\x95\x5C\x8E\x86.JPG");
         },
         "画像ファイル「bmp\\表紙.JPG」は壊れているか形式が違うため、表示できません。", "the file is empty"},
        {"picture too large",
         [](MessagesTest &test, TMediaPlayer &) {
             // 5000 × 4000 is 20000000 pixels, above the 16777216 that the message gives as the
             // limit.
             test.WritePicture("BIG.JPG", JpegClaiming(5000, 4000));
             LoadCover("BIG.JPG");
         },
         "画像ファイル「bmp\\BIG.JPG」の画像は 5000 × 4000 ピクセルと大きすぎるため、表示できません "
         "(表示できるのは 16777216 ピクセルまでです)。",
         "too large"},
        {"picture that is a folder",
         [](MessagesTest &test, TMediaPlayer &) {
             fs::create_directories(test.disc / "bmp/DIR.JPG");
             LoadCover("DIR.JPG");
         },
         "画像ファイル「bmp\\DIR.JPG」はふつうのファイルではなくフォルダなので、表示できません。",
         "not a regular file"},
        {"media missing", [](MessagesTest &, TMediaPlayer &player) { OpenMedia(player, "NONE.AVI"); },
         "再生するファイル「.\\avi\\NONE.AVI」が見つかりません。", "not found"},
        {"media outside its folder", [](MessagesTest &, TMediaPlayer &player) { OpenMedia(player, "..\\DBFile"); },
         "再生するファイル「.\\avi\\..\\DBFile」は avi フォルダの外にあるため、再生できません。", "outside"},
        {"media a FIFO",
         [](MessagesTest &test, TMediaPlayer &player) {
             // The loop empties the disc before each case, so the avi folder has to be made again
             // or mkfifo would fail.
             fs::create_directories(test.disc / "avi");
             ASSERT_EQ(::mkfifo("avi/PIPE.AVI", 0600), 0);
             OpenMedia(player, "PIPE.AVI");
         },
         "再生するファイル「.\\avi\\PIPE.AVI」はふつうのファイルではなく名前付きパイプ (FIFO)なので、再生できません。",
         "not a regular file"},
        {"media picture too large",
         [](MessagesTest &test, TMediaPlayer &player) {
             test.disc.Write("avi/HUGE.BMP", BitmapClaiming(16000, 16000));
             OpenMedia(player, "HUGE.BMP");
         },
         "再生するファイル「.\\avi\\HUGE.BMP」の映像は 16000 × 16000 ピクセルと大きすぎるため、再生できません "
         "(表示できるのは 16777216 ピクセルまでです)。",
         "16000 x 16000"},
        {"media libmpv cannot play",
         [](MessagesTest &test, TMediaPlayer &player) {
             test.disc.Write("avi/TEXT.AVI", "not a movie");
             OpenMedia(player, "TEXT.AVI");
             // The failure may arrive after Play has returned, so the case waits for it while the
             // player still exists.
             WaitUntil([&] { return !test.reports.isEmpty(); });
         },
         "再生するファイル「.\\avi\\TEXT.AVI」は再生できない形式か、壊れています。", "cannot be played"},
        {"keyword without a disc form",
         [](MessagesTest &, TMediaPlayer &) {
             // Declared before the page so that it is destroyed after it; in the other order the
             // window would delete a child that lives on the stack.
             QWidget window;
             TSearchPage page(&window);
             // The last character lies outside the Basic Multilingual Plane and takes two UTF-16
             // units in a QString. The message must quote both units together, and must not name
             // ゲーム, which CP932 can write.
             page.KeywordEdit->setText(QStringLiteral("ゲーム\U0001F3AE"));
             ReportExceptions([&] {
                 TFilterRec filter;
                 page.GetFilter(filter);
             });
         },
         "キーワードの「\U0001F3AE」はディスクの文字にない文字なので、検索できません。", "no CP932 form"},
    };
    for (const TMessageCase &c : cases) {
        SCOPED_TRACE(c.Label);
        reports.clear();
        // Removes what the folder holds but not the folder itself, which is the working directory.
        for (const fs::path &entry : fs::directory_iterator(disc.Path()))
            fs::remove_all(entry);
        TMediaPlayer player(nullptr, disc.Path());
        c.Fail(*this, player);
        // One report means that the failure was neither swallowed nor told twice. The later lines
        // index reports[0], hence ASSERT.
        ASSERT_EQ(reports.size(), 1) << reports.join(QStringLiteral(" | ")).toStdString();
        const QStringList lines = reports[0].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << reports[0].toStdString();
        EXPECT_EQ(lines[0], QString::fromUtf8(c.Text));
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(c.Reason))) << lines[1].toStdString();
    }
}

TEST_F(MessagesTest, EveryTextOfTheTableHasItsArgumentsFilled)
{
    // Walks the enumeration by number, which relies on its values running without gaps from 0 to
    // UnexpectedError as the last; a message added after that one would not be checked.
    for (int m = 0; m <= static_cast<int>(TMessage::UnexpectedError); ++m) {
        // None of the four arguments contains a percent sign, so one left in the text comes from
        // the text itself, as from a placeholder with no argument.
        const QString text = MessageText(static_cast<TMessage>(m), {QStringLiteral("a"), QStringLiteral("b"),
                                                                    QStringLiteral("c"), QStringLiteral("d")});
        EXPECT_FALSE(text.isEmpty()) << m;
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
    }
}

TEST_F(MessagesTest, AnErrorOfNoKnownKindIsStillReportedInTheUsersWords)
{
    ReportExceptions([] { throw std::logic_error("catalog index 3 is outside the catalog of 2 titles"); });
    // An int has no what(), so this report is the general sentence alone, without a second line.
    ReportExceptions([] { throw 42; });
    EXPECT_EQ(reports, (QStringList{QStringLiteral("思いがけないエラーが起きました。\n"
                                                   "catalog index 3 is outside the catalog of 2 titles"),
                                    QStringLiteral("思いがけないエラーが起きました。")}));
}

}  // namespace
