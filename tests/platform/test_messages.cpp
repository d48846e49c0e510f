// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every failure the user can meet, as the error report is told it: a text in
// the user's words naming the file as the disc names it ("avi/X.AVI"), which
// the box shows, and the technical reason on a second line, which only
// standard error shows.

#include "catalog/Cp932.h"
#include "pages/SearchPageUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"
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
    // Set once for the suite, before the first case builds a player.
    static void SetUpTestSuite() { TMediaPlayer::SetNullAudio(true); }
    void SetUp() override
    {
        // The cases use relative names such as "DBFile" and pass fs::current_path() as the disc,
        // so the process has to stand in the temporary folder while a test runs.
        previous_ = fs::current_path();
        fs::current_path(disc.Path());
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; TearDown replaces it.
        SetErrorReportSink([this](const QString &message) { reports << message; });
    }
    void TearDown() override
    {
        SetErrorReportSink({});
        // TearDown runs before the members are destroyed, so the process has left the temporary
        // folder by the time disc goes.
        fs::current_path(previous_);
    }

    // Takes the bytes by value, because scrambling works in place and must not change the caller's
    // copy. The loader applies the same step when it reads, which brings the original bytes back.
    void WritePicture(const std::string &name, std::vector<uint8_t> bytes) const
    {
        ScrambleBytes(bytes);
        disc.Write("bmp/" + name, bytes);
    }

    TTempFolder disc;
    QStringList reports;

private:
    fs::path previous_;
};

// Opens the disc anew from the current folder on each call, so it sees the files the case has just
// written. The decoded picture is dropped; only the report of a failure matters.
void LoadCover(const std::string &name)
{
    ReportExceptions([&] {
        QImage picture;
        LoadDiscPicture(*OpenDisc(fs::current_path()), picture, TPictureKind::Jpeg, name);
    });
}

void OpenMedia(TMediaPlayer &player, const std::string &name)
{
    // The name is joined on as it is, so "..\\DBFile" becomes ".\\avi\\..\\DBFile" and climbs out
    // of the folder. The messages show the same path with forward slashes and without the leading
    // dot.
    player.FileName = ".\\avi\\" + name;
    // Open and Play share one guard: when Open throws, Play is skipped and a single report
    // results, which the table's check of exactly one report relies on.
    ReportExceptions([&] {
        player.Open();
        player.Play(true);
    });
}

// One row of the table. Fail prepares the disc and provokes the failure, and has to leave exactly
// one report behind. Text may hold %DISC%, which the loop replaces with the path of the temporary
// folder; Reason is looked for anywhere in the second line.
struct TMessageCase {
    const char *Label;
    std::function<void(MessagesTest &test, TMediaPlayer &player)> Fail;
    const char *Text;    // what the box shows, exactly
    const char *Reason;  // a part of the second line
};

const std::vector<uint8_t> NotAPicture = {'t', 'e', 'x', 't'};

TEST_F(MessagesTest, EachFailureIsToldInTheUsersWordsWithItsReasonBelow)
{
    // The catalog cases call LoadDisc without ReportExceptions, and nothing in the loop catches
    // either, so their report has to come from LoadDisc itself. The picture and media cases go
    // through the helpers above, which do the guarding.
    const TMessageCase cases[] = {
        {"catalog missing", [](MessagesTest &, TMediaPlayer &) { LoadDisc(Softs, fs::current_path()); },
         "カタログファイル「%DISC%/DBFile」が見つかりません。ディスクのいちばん上のフォルダから起動してください。",
         "No such file or directory"},
        {"catalog a FIFO",
         [](MessagesTest &, TMediaPlayer &) {
             // An ASSERT inside this lambda only leaves the lambda. If the FIFO cannot be made,
             // LoadDisc is not called, no report arrives, and the count in the loop ends the test.
             ASSERT_EQ(::mkfifo("DBFile", 0600), 0);
             LoadDisc(Softs, fs::current_path());
         },
         "カタログファイル「%DISC%/DBFile」はふつうのファイルではなく名前付きパイプ (FIFO)なので、読み込めません。",
         "not a regular file"},
        {"catalog with a bad record",
         [](MessagesTest &test, TMediaPlayer &) {
             TRecordFields record;
             // A genre code the catalog reader refuses. The box speaks only of a damaged file,
             // while the number 99 has to appear in the technical reason.
             record.Genre = 99;
             test.disc.Write("DBFile", BuildCatalog({record}));
             LoadDisc(Softs, fs::current_path());
         },
         "カタログファイル「%DISC%/DBFile」を読み込めません。ディスクが傷ついているか、ファイルが壊れています。",
         "genre code 99"},
        {"picture that is no picture",
         [](MessagesTest &test, TMediaPlayer &) {
             // The four bytes are scrambled on the way to the disc and restored on loading, so the
             // decoder meets the plain word "text" and not random data.
             test.WritePicture("C1.JPG", NotAPicture);
             LoadCover("C1.JPG");
         },
         "画像ファイル「bmp/C1.JPG」は壊れているか形式が違うため、表示できません。", "cannot be decoded"},
        {"empty picture",
         [](MessagesTest &test, TMediaPlayer &) {
             // The name is given in CP932 bytes, and the second byte of its first character is
             // 0x5C, the ASCII backslash. Code that went through the name byte by byte would take
             // it for a separator. The message has to show the name decoded.
             test.WritePicture("\x95\x5C\x8E\x86.JPG", {});  // 表紙.JPG
             LoadCover("\x95\x5C\x8E\x86.JPG");
         },
         "画像ファイル「bmp/表紙.JPG」は壊れているか形式が違うため、表示できません。", "the file is empty"},
        {"picture too large",
         [](MessagesTest &test, TMediaPlayer &) {
             // 5000 × 4000 is 20,000,000 pixels, above the limit of 16,777,216 (4096 × 4096).
             test.WritePicture("BIG.JPG", JpegClaiming(5000, 4000));
             LoadCover("BIG.JPG");
         },
         "画像ファイル「bmp/BIG.JPG」の画像は 5000 × 4000 ピクセルと大きすぎるため、表示できません "
         "(表示できるのは 16777216 ピクセルまでです)。",
         "too large"},
        {"picture file larger than any picture",
         [](MessagesTest &test, TMediaPlayer &) {
             test.disc.Write("bmp/HUGE.JPG", std::string("x"));
             // 200 << 20 is 209,715,200 bytes, above the 134,217,728 allowed for a file. The
             // refusal is about the file's size, so this message names no pixels, unlike that of
             // the case before.
             fs::resize_file(test.disc / "bmp/HUGE.JPG", uintmax_t{200} << 20);  // sparse
             LoadCover("HUGE.JPG");
         },
         "画像ファイル「bmp/HUGE.JPG」は大きすぎるため、表示できません。", "more than 134217728 bytes"},
        {"picture that is a folder",
         [](MessagesTest &test, TMediaPlayer &) {
             // Creates bmp as well, since the loop has emptied the disc before the case.
             fs::create_directories(test.disc / "bmp/DIR.JPG");
             LoadCover("DIR.JPG");
         },
         "画像ファイル「bmp/DIR.JPG」はふつうのファイルではなくフォルダなので、表示できません。", "not a regular file"},
        {"media missing", [](MessagesTest &, TMediaPlayer &player) { OpenMedia(player, "NONE.AVI"); },
         "再生するファイル「avi/NONE.AVI」が見つかりません。", "not found"},
        {"media outside its folder", [](MessagesTest &, TMediaPlayer &player) { OpenMedia(player, "..\\DBFile"); },
         "再生するファイル「avi/../DBFile」は avi フォルダの外にあるため、再生できません。", "outside"},
        {"media a FIFO",
         [](MessagesTest &test, TMediaPlayer &player) {
             // mkfifo does not create parent folders, so avi has to exist first; the catalog's
             // FIFO lies at the top of the disc and needs no such step.
             fs::create_directories(test.disc / "avi");
             ASSERT_EQ(::mkfifo("avi/PIPE.AVI", 0600), 0);
             OpenMedia(player, "PIPE.AVI");
         },
         "再生するファイル「avi/PIPE.AVI」はふつうのファイルではなく名前付きパイプ (FIFO)なので、再生できません。",
         "not a regular file"},
        {"media picture too large",
         [](MessagesTest &test, TMediaPlayer &player) {
             // 16000 × 16000 is 256,000,000 pixels. The size is written with × in the user's text
             // but with a plain x in the technical reason.
             test.disc.Write("avi/HUGE.BMP", BitmapClaiming(16000, 16000));
             OpenMedia(player, "HUGE.BMP");
         },
         "再生するファイル「avi/HUGE.BMP」の映像は 16000 × 16000 ピクセルと大きすぎるため、再生できません "
         "(表示できるのは 16777216 ピクセルまでです)。",
         "16000 x 16000"},
        {"media libmpv cannot play",
         [](MessagesTest &test, TMediaPlayer &player) {
             test.disc.Write("avi/TEXT.AVI", "not a movie");
             OpenMedia(player, "TEXT.AVI");
             // This failure can arrive after Open and Play have returned, so the case waits for
             // the report; otherwise the loop could count the reports too early and find none.
             WaitUntil([&] { return !test.reports.isEmpty(); });
         },
         "再生するファイル「avi/TEXT.AVI」は再生できない形式か、壊れています。", "cannot be played"},
        {"keyword without a disc form",
         [](MessagesTest &, TMediaPlayer &) {
             // Locals are destroyed in reverse order, so page goes before the window it was built
             // on.
             QWidget window;
             TSearchPage page(&window);
             // The last character lies outside the basic plane and takes two UTF-16 units in a
             // QString. The message has to name it whole, not half of the pair, and must leave out
             // the three characters before it, which do have a CP932 form.
             page.KeywordEdit->setText(QStringLiteral("ゲーム\U0001F3AE"));
             // GetFilter is what throws here: setting the text is accepted, and the keyword is
             // only converted when the filter is built.
             ReportExceptions([&] {
                 TFilterRec filter;
                 page.GetFilter(filter);
             });
         },
         "キーワードの「\U0001F3AE」はディスクの文字にない文字なので、検索できません。", "no CP932 form"},
    };
    for (const TMessageCase &c : cases) {
        SCOPED_TRACE(c.Label);
        // Reports and files of the case before are cleared, so each case starts from an empty disc
        // and the order of the table does not matter.
        reports.clear();
        for (const fs::path &entry : fs::directory_iterator(disc.Path()))
            fs::remove_all(entry);
        // The player gets its disc while the folder is still empty, so opening a folder must not
        // depend on a catalog being there, and files that Fail writes later must still be found.
        TMediaPlayer player(nullptr, OpenDisc(disc.Path()));
        ::testing::internal::CaptureStderr();
        c.Fail(*this, player);
        // The capture is ended before the first ASSERT, which may leave the test; otherwise
        // standard error would stay captured.
        const QString terminal = QString::fromStdString(::testing::internal::GetCapturedStderr());
        // Exactly one report: none would mean a silent failure, two that the same failure was told
        // twice. It also guards the access to reports[0] below.
        ASSERT_EQ(reports.size(), 1) << reports.join(QStringLiteral(" | ")).toStdString();
        const QStringList lines = reports[0].split(QLatin1Char('\n'));
        // A line break inside the text or the reason would give more than two lines and fail here.
        ASSERT_EQ(lines.size(), 2) << reports[0].toStdString();
        // LoadDisc was given fs::current_path(), so the comparison holds only if that is spelled
        // like disc.Path(). For a missing catalog "%DISC%/DBFile" turns into the full path of the
        // file.
        const QString text =
            QString::fromUtf8(c.Text).replace(QStringLiteral("%DISC%"), QString::fromStdString(disc.Path().string()));
        EXPECT_EQ(lines[0], text);
        EXPECT_TRUE(lines[1].contains(QString::fromUtf8(c.Reason))) << lines[1].toStdString();
        // On standard error both lines stand on one, after the program's prefix and joined by " /
        // ". Searching instead of comparing allows other output beside it.
        EXPECT_TRUE(terminal.contains(QStringLiteral("sorvanto: ") + text + QStringLiteral(" / ") + lines[1]))
            << terminal.toStdString();
    }
}

TEST_F(MessagesTest, EveryTextOfTheTableHasItsArgumentsFilled)
{
    // Relies on the values of TMessage running from 0 without gaps and on UnexpectedError being
    // the last. A value added after it would not be tested, and one in a gap would be looked up
    // without existing.
    for (int m = 0; m <= static_cast<int>(TMessage::UnexpectedError); ++m) {
        // Each text gets four arguments, however few it uses. One that needed more would keep a
        // percent sign and fail below, and so would a text with a literal percent sign.
        const QString text = MessageText(static_cast<TMessage>(m), {QStringLiteral("a"), QStringLiteral("b"),
                                                                    QStringLiteral("c"), QStringLiteral("d")});
        EXPECT_FALSE(text.isEmpty()) << m;
        EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
    }
}

TEST_F(MessagesTest, AnErrorOfNoKnownKindIsStillReportedInTheUsersWords)
{
    ::testing::internal::CaptureStderr();
    // A std::logic_error has a message, which becomes the second line. The int thrown next is no
    // std::exception and has no what(), so its report is the text alone, without a line break or "
    // / ".
    ReportExceptions([] { throw std::logic_error("catalog index 3 is outside the catalog of 2 titles"); });
    ReportExceptions([] { throw 42; });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "sorvanto: 思いがけないエラーが起きました。 / catalog index 3 is outside the catalog of 2 titles\n"
              "sorvanto: 思いがけないエラーが起きました。\n");
    EXPECT_EQ(reports, (QStringList{QStringLiteral("思いがけないエラーが起きました。\n"
                                                   "catalog index 3 is outside the catalog of 2 titles"),
                                    QStringLiteral("思いがけないエラーが起きました。")}));
}

// Fail throws an error and Message names the text it has to lead to. The expected words come from
// MessageText, so a change of wording does not touch this table.
struct TCauseCase {
    TFileSubject Subject;
    std::function<void()> Fail;
    TMessage Message;
};

// The causes the program knows, each in the user's words for what failed.
TEST(FileFailures, EveryKnownCauseIsToldInTheUsersWords)
{
    // The path is only carried by the errors made below; nothing here opens it.
    const fs::path file = "/discs/a.iso/bmp/A.JPG";
    // The inner lambda copies what it uses, because it runs later, in the loop, when the parameter
    // error no longer exists. The helpers below do the same for their parameter.
    const auto unreadable = [&](int error) {
        return [=] { throw TFileError(TFileError::Unreadable, file, TFileKind::Regular, error); };
    };
    const auto problem = [&](TFileError::TProblem p) {
        return [=] { throw TFileError(p, file, TFileKind::Regular, 0, 16); };
    };
    const auto image = [&](TDiscImageError::TProblem p) { return [=] { throw TDiscImageError(p, file, "why"); }; };
    // The system's error number picks the message: EACCES and EPERM are a matter of permission,
    // EIO is a read error, and ENODEV and ESTALE mean that the disc has gone, as
    // TFileError::DiscGone does. A plain std::runtime_error about the catalog counts as a broken
    // catalog.
    const TCauseCase cases[] = {
        {TFileSubject::Catalog, problem(TFileError::Missing), TMessage::CatalogMissing},
        {TFileSubject::Catalog, unreadable(EACCES), TMessage::CatalogNoPermission},
        {TFileSubject::Catalog, unreadable(EIO), TMessage::CatalogReadError},
        {TFileSubject::Catalog, problem(TFileError::Broken), TMessage::CatalogBroken},
        {TFileSubject::Catalog, problem(TFileError::DiscGone), TMessage::CatalogDiscGone},
        {TFileSubject::Catalog, [] { throw std::runtime_error("record 3: genre code 99"); }, TMessage::CatalogBroken},
        {TFileSubject::Picture, unreadable(EPERM), TMessage::PictureNoPermission},
        {TFileSubject::Picture, unreadable(EIO), TMessage::PictureReadError},
        {TFileSubject::Picture, unreadable(ENODEV), TMessage::PictureDiscGone},
        {TFileSubject::Picture, problem(TFileError::TooLarge), TMessage::PictureFileTooLarge},
        {TFileSubject::Picture, problem(TFileError::Broken), TMessage::PictureBroken},
        {TFileSubject::Picture, problem(TFileError::DiscGone), TMessage::PictureDiscGone},
        {TFileSubject::Picture, [] { throw TPictureError(TPictureError::Undecodable, "A.JPG", "bad"); },
         TMessage::PictureUndecodable},
        {TFileSubject::Media, problem(TFileError::Missing), TMessage::MediaMissing},
        {TFileSubject::Media, unreadable(EACCES), TMessage::MediaNoPermission},
        {TFileSubject::Media, unreadable(EIO), TMessage::MediaReadError},
        {TFileSubject::Media, unreadable(ESTALE), TMessage::MediaDiscGone},
        {TFileSubject::Media, problem(TFileError::Broken), TMessage::MediaBroken},
        {TFileSubject::Media, problem(TFileError::DiscGone), TMessage::MediaDiscGone},
        {TFileSubject::Disc, problem(TFileError::Missing), TMessage::DiscMissing},
        {TFileSubject::Disc, [&] { throw TFileError(TFileError::NotRegular, file, TFileKind::Fifo); },
         TMessage::DiscNotRegular},
        {TFileSubject::Disc, unreadable(EACCES), TMessage::DiscNoPermission},
        {TFileSubject::Disc, unreadable(EIO), TMessage::DiscReadError},
        {TFileSubject::Disc, problem(TFileError::Broken), TMessage::DiscBroken},
        {TFileSubject::Disc, image(TDiscImageError::UnknownFormat), TMessage::DiscUnknownFormat},
        {TFileSubject::Disc, image(TDiscImageError::NoDataTrack), TMessage::DiscNoDataTrack},
        {TFileSubject::Disc, image(TDiscImageError::UnsupportedMode), TMessage::DiscUnsupportedMode},
        {TFileSubject::Disc, image(TDiscImageError::WrongSectorMode), TMessage::DiscWrongSectorMode},
        {TFileSubject::Disc, image(TDiscImageError::OutsideFolder), TMessage::DiscOutsideFolder},
    };
    for (const TCauseCase &c : cases) {
        try {
            c.Fail();
        } catch (const std::exception &cause) {
            const TUserError error = FileFailure(c.Subject, QStringLiteral("NAME"), cause);
            // The second argument is the kind of file for DiscNotRegular, the one case thrown with
            // TFileKind::Fifo. The expected texts of the others must have no place for it.
            EXPECT_EQ(error.Text, MessageText(c.Message, {QStringLiteral("NAME"), FileKindText(TFileKind::Fifo)}))
                << static_cast<int>(c.Message);
            // Whatever its type, the cause is kept word for word as the reason.
            EXPECT_EQ(error.Reason, QString::fromUtf8(cause.what()));
        }
    }
}

// A folder that is not there is a disc without its catalog, as ever; an
// image that is not there is the image.
TEST(FileFailures, AMissingDiscIsToldAsWhatItWasMeantToBe)
{
    // Neither path is meant to exist; they differ only in the ending that marks an image.
    for (const char *missing : {"/discs/none", "/discs/none.iso"}) {
        try {
            OpenDisc(missing);
            ADD_FAILURE() << missing << " opened";
        } catch (const std::exception &cause) {
            const TUserError error = DiscFailure(missing, cause);
            // For "/discs/none.iso" the text names the path itself; for "/discs/none" it names
            // "/discs/none/DBFile", the catalog that would have been looked for there.
            const QString expected =
                HasDiscImageName(missing)
                    ? MessageText(TMessage::DiscMissing, {QString::fromUtf8(missing)})
                    : MessageText(TMessage::CatalogMissing, {QString::fromUtf8(missing) + QStringLiteral("/DBFile")});
            EXPECT_EQ(error.Text, expected);
        }
    }
}

}  // namespace
