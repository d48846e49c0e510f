// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaDisc.h"

#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/MpvSetup.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestChd.h"
#include "tests/support/TestImage.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A display that counts the paints in which a frame was on show.
class TFrameView : public QWidget {
public:
    // Only a reference is kept, so the player must outlive the view.
    explicit TFrameView(const TMediaPlayer &player) : player_(player) { resize(400, 300); }
    int FramePaints = 0;
    int EmptyPaints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        player_.DrawFrame(canvas);
        // The widget's own pixels are not examined: the player draws a second time, onto the
        // canvas of DrawnRect(), to tell whether it has a frame now.
        ++(DrawnRect(player_).isEmpty() ? EmptyPaints : FramePaints);
    }

private:
    const TMediaPlayer &player_;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorReportSink([this](const QString &message) { errors.push_back(message); });
        // The zero size leaves a frame at its own size, so only the corner is set here: a 160 ×
        // 120 movie covers (80, 6, 160, 120).
        player.DisplayRect = QRect(80, 6, 0, 0);
        player.OnNotify = [this](QObject *sender) {
            EXPECT_EQ(sender, &player);
            ++notifications;
        };
    }
    // The sink captures this fixture, so it is taken away before the fixture goes.
    void TearDown() override { SetErrorReportSink({}); }

    void Open(TClip clip)
    {
        player.FileName = ".\\avi\\" + ClipName(clip);
        player.Open();
    }
    // A clip still plays to its end, told as the notification of that count.
    bool PlaysOn(int notification)
    {
        Open(TClip::MSVideo1);
        player.Play(true);
        // The number is the total since the test began, not the count of new notices. A test that
        // already had one passes 2; an extra notice would overshoot the number and the wait would
        // fail.
        return WaitUntil([&] { return notifications == notification; });
    }
    bool FrameShown(const QRect &where)
    {
        // The whole rectangle must match, so a frame at the wrong place or size is not accepted.
        return WaitUntil([&] { return DrawnRect(player) == where; });
    }

    TMediaPlayer player{nullptr, OpenDisc(MediaDiscRoot())};
    int notifications = 0;
    std::vector<QString> errors;
};

// The corner comes from DisplayRect in SetUp(), the size from the two movie clips.
const QRect MovieRect(80, 6, 160, 120);

TEST_F(MediaPlayerTest, PlaysMoviesAtTheirOwnSizeAndNotifiesOncePerPlay)
{
    int plays = 0;
    for (const TClip clip : {TClip::Cinepak, TClip::MSVideo1}) {
        SCOPED_TRACE(ClipName(clip));
        Open(clip);
        EXPECT_EQ(player.Mode(), TMediaMode::Stopped);
        player.Play(true);
        EXPECT_EQ(player.Mode(), TMediaMode::Playing);
        ASSERT_TRUE(FrameShown(MovieRect));
        ++plays;
        // A failed play leaves Playing as well but ends Closed, so the check for Stopped below
        // tells a proper end from a failure.
        ASSERT_TRUE(WaitUntil([&] { return player.Mode() != TMediaMode::Playing; }));
        // A second notice of the first play would have arrived by now.
        EXPECT_EQ(notifications, plays);
        EXPECT_EQ(player.Mode(), TMediaMode::Stopped);
        EXPECT_TRUE(DrawnRect(player).isEmpty());
    }
    EXPECT_TRUE(errors.empty());
}

// A start begun in the background is taken when it is ready, and a file
// opened then plays; a player that goes while its start runs, or before the
// start's end reaches it, waits for the start, ends it and is told nothing.
TEST_F(MediaPlayerTest, APreparedStartServesTheFirstFileOrEndsWithItsPlayer)
{
    for (const bool goesFirst : {true, false}) {
        SCOPED_TRACE(goesFirst ? "deleted while starting" : "used once started");
        auto prepared = std::make_unique<TMediaPlayer>(nullptr, OpenDisc(MediaDiscRoot()));
        prepared->Prepare();
        if (goesFirst) {
            prepared.reset();
            QCoreApplication::processEvents();  // the start's end, queued to a player gone
            continue;
        }
        // Its end taken or still to come, or the start still going on: the
        // file opened waits for what it needs.
        for (int k = 0; k < 20; ++k) {
            QThread::msleep(10);
            QCoreApplication::processEvents();
        }
        int ends = 0;
        prepared->OnNotify = [&ends](QObject *) { ++ends; };
        prepared->FileName = ".\\avi\\" + ClipName(TClip::MSVideo1);
        prepared->Open();
        prepared->Play(true);
        EXPECT_TRUE(WaitUntil([&] { return ends == 1; }));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPlayerTest, PlayWithoutNotifyEndsSilently)
{
    Open(TClip::MSVideo1);
    player.Play(false);
    // Without a notice to count, the mode is the only sign that the clip has ended.
    ASSERT_TRUE(WaitUntil([&] { return player.Mode() == TMediaMode::Stopped; }));
    EXPECT_EQ(notifications, 0);
}

TEST_F(MediaPlayerTest, StopAndCloseWeAskedForAreNoEndOfPlay)
{
    Open(TClip::Cinepak);
    player.Play(true);
    ASSERT_TRUE(FrameShown(MovieRect));
    // Stop keeps the file open, which lets the next Play() run without another Open(). Close gives
    // the file up, and closing twice does no harm.
    player.Stop();
    EXPECT_EQ(player.Mode(), TMediaMode::Stopped);
    EXPECT_TRUE(DrawnRect(player).isEmpty());

    player.Play(true);  // the same file, from its start
    ASSERT_TRUE(FrameShown(MovieRect));
    player.Close();
    EXPECT_EQ(player.Mode(), TMediaMode::Closed);
    EXPECT_TRUE(DrawnRect(player).isEmpty());
    player.Close();
    EXPECT_EQ(player.Mode(), TMediaMode::Closed);

    // The ends of the interrupted plays come before the end of this one.
    Open(TClip::MSVideo1);
    player.Play(true);
    ASSERT_TRUE(WaitUntil([&] { return player.Mode() == TMediaMode::Stopped; }));
    // All three plays asked for a notice, but only the last one reached its end.
    EXPECT_EQ(notifications, 1);
}

TEST_F(MediaPlayerTest, PlayNeedsAnOpenFile)
{
    // Refused both before the first Open() and after a Close(). It is a logic_error, the caller's
    // mistake, while a file that cannot be opened gives a runtime_error.
    EXPECT_THROW(player.Play(true), std::logic_error);
    Open(TClip::Picture);
    player.Close();
    EXPECT_THROW(player.Play(true), std::logic_error);
}

TEST_F(MediaPlayerTest, OpenFindsNamesInTheMediaFolderWhateverTheirCase)
{
    // Called only to have the file written; the names below are spelled out by hand.
    ClipName(TClip::Cinepak);
    // Slashes of either kind, single dots between them and any mix of upper and lower case lead to
    // the same file. Each name is opened over the one before, without a Close() in between.
    for (const char *name : {".\\avi\\01CM.AVI", "avi/01cm.avi", "./AVI\\01Cm.Avi", ".\\.\\avi\\.\\01CM.AVI"}) {
        player.FileName = name;
        EXPECT_NO_THROW(player.Open()) << name;
        EXPECT_EQ(player.Mode(), TMediaMode::Stopped) << name;
    }
}

TEST_F(MediaPlayerTest, OpenRefusesMissingNamesAndNamesOutsideTheMediaFolder)
{
    ClipName(TClip::Cinepak);
    std::filesystem::create_directory(MediaDiscRoot() / "bmp");
    // A real movie lies in bmp/, so that path is refused for its folder and not because nothing is
    // there. Overwriting lets the test run more than once on the same disc.
    std::filesystem::copy_file(MediaDiscRoot() / "avi/01CM.AVI", MediaDiscRoot() / "bmp/01CM.AVI",
                               std::filesystem::copy_options::overwrite_existing);
    // The message shows a name with forward slashes and without the leading dot, but keeps the ..
    // as written. The name in double-byte characters must come out as UTF-8. An absolute path
    // after avi/ has its own case because joining it with std::filesystem's slash operator would
    // discard the folder in front of it.
    struct TCase {
        const char *FileName;
        const char *Named;  // as the message names it, UTF-8
        const char *Reason;
    } const cases[] = {
        {".\\avi\\NONE.AVI", "avi/NONE.AVI", "not found"},
        {".\\avi\\\x83\x80\x81\x5B\x83\x72\x81\x5B.AVI", "avi/ムービー.AVI", "not found"},
        {".\\avi\\", "avi/", "not found"},
        {".\\avi\\..\\bmp\\01CM.AVI", "avi/../bmp/01CM.AVI", "outside the folder avi/"},
        {".\\bmp\\01CM.AVI", "bmp/01CM.AVI", "outside the folder avi/"},
        {"01CM.AVI", "01CM.AVI", "outside the folder avi/"},
        {"/etc/passwd", "/etc/passwd", "outside the folder avi/"},
        {".\\avi\\/etc/passwd", "avi//etc/passwd", "outside the folder avi/"},
    };
    for (const TCase &c : cases) {
        // A file that opens comes first, so the Closed below shows that a refused Open() also lets
        // go of the file before it.
        Open(TClip::Cinepak);
        player.FileName = c.FileName;
        try {
            player.Open();
            ADD_FAILURE() << c.Named << " opened";
        } catch (const std::runtime_error &error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Named))) << error.what();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.Reason))) << error.what();
        }
        EXPECT_EQ(player.Mode(), TMediaMode::Closed) << c.Named;
    }
}

TEST_F(MediaPlayerTest, FileLibmpvCannotPlayReportsItsReasonAndEndsThePlay)
{
    const std::string name = ClipName(TClip::Unplayable);
    player.FileName = ".\\avi\\" + name;
    // Open() accepts the text file, as it does not look for a media format. The failure comes
    // after Play(), once libmpv has tried to load it.
    player.Open();
    player.Play(true);
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QString::fromStdString(name))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8(mpv_error_string(MPV_ERROR_UNKNOWN_FORMAT))))
        << errors[0].toStdString();
    // A failed play still sends its one notice, so whoever waits for the end is not left waiting.
    // The file is closed, unlike after a normal end.
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(player.Mode(), TMediaMode::Closed);
    EXPECT_TRUE(DrawnRect(player).isEmpty());

    // The player goes on working afterwards.
    ASSERT_TRUE(PlaysOn(2));
    EXPECT_EQ(errors.size(), 1u);
}

// A disc whose drive can be pulled: from then on its files' reads fail as a
// removed drive's do, or throw what the test asks for.
class TPulledDisc : public TDisc {
public:
    using TFailure = std::function<void(const std::filesystem::path &path)>;

    explicit TPulledDisc(std::shared_ptr<const TDisc> disc) : disc_(std::move(disc)) {}

    void Pull()
    {
        PullThrowing([](const std::filesystem::path &path) {
            throw TFileError(TFileError::Unreadable, path, TFileKind::Regular, ENODEV);
        });
    }
    // The atomic store makes the new Failure visible to a libmpv thread that then sees Pulled as
    // true. Call it once per disc: a later call would change Failure while a read may be using it.
    void PullThrowing(TFailure failure)
    {
        pull_->Failure = std::move(failure);
        pull_->Pulled.store(true);
    }

    TDiscKind Kind() const override { return disc_->Kind(); }
    const std::filesystem::path &Location() const override { return disc_->Location(); }
    std::shared_ptr<const TByteSource> OpenCatalog() const override { return disc_->OpenCatalog(); }
    // A file that was found gets its source wrapped; one without a source passes through as it is.
    // The wrapper shares pull_, so pulling the disc also reaches files opened earlier.
    TDiscFile Open(TDiscFolder folder, const std::string &name) const override
    {
        TDiscFile file = disc_->Open(folder, name);
        if (file.Source)
            file.Source = std::make_shared<const TPulledFile>(file.Source, pull_);
        return file;
    }

private:
    // The failure is set before Pulled, which the reads look at first.
    struct TPull {
        std::atomic<bool> Pulled{false};
        TFailure Failure;
    };

    class TPulledFile : public TByteSource {
    public:
        // Both pointers are shared, so the file can still be read after the disc object is gone.
        TPulledFile(std::shared_ptr<const TByteSource> file, std::shared_ptr<const TPull> pull)
            : file_(std::move(file)), pull_(std::move(pull))
        {
        }
        // Size and path go on answering after the pull; only reads fail.
        uint64_t Size() const override { return file_->Size(); }
        const std::filesystem::path &Path() const override { return file_->Path(); }
        size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
        {
            // Looked up at each read, so a movie can fail halfway through. Failure has to throw:
            // if it returned, the read would go on as usual.
            if (pull_->Pulled.load())
                pull_->Failure(Path());
            return file_->ReadAt(offset, buffer, size);
        }

    private:
        std::shared_ptr<const TByteSource> file_;
        std::shared_ptr<const TPull> pull_;
    };

    std::shared_ptr<const TDisc> disc_;
    std::shared_ptr<TPull> pull_ = std::make_shared<TPull>();
};

// The drive is pulled after the movie was opened: libmpv's reads of it fail
// on its own threads, the play ends and the user is told the disc went
// away; the player plays again once the disc is back. Anything else a read
// throws there (here the standard library's own failure) ends the play too,
// and is reported as it is.
TEST_F(MediaPlayerTest, ADiscPulledWhileAMovieLoadsEndsThePlayWithTheReason)
{
    const QString shown = QStringLiteral("avi/") + QString::fromStdString(ClipName(TClip::Cinepak));
    const struct {
        const char *Named;
        std::function<void(TPulledDisc &disc)> Pull;
        std::function<void(const QString &error)> Check;
    } cases[] = {
        {"the drive removed", [](TPulledDisc &disc) { disc.Pull(); },
         [&](const QString &error) {
             // Only the first line is compared, as more detail may follow it.
             EXPECT_EQ(error.section(QLatin1Char('\n'), 0, 0), MessageText(TMessage::MediaDiscGone, {shown}));
         }},
        {"a read that fails otherwise",
         [](TPulledDisc &disc) {
             disc.PullThrowing(
                 [](const std::filesystem::path &) { throw std::length_error("the read buffer overflowed"); });
         },
         [](const QString &error) {
             EXPECT_TRUE(error.contains(QStringLiteral("the read buffer overflowed"))) << error.toStdString();
         }},
    };
    // The errors add up over the rounds, so each round waits for one more than this. It also
    // equals the fixture player's notices: that player ends one movie per round, making the total
    // 1 after the first and 2 after the second.
    int told = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Named);
        const auto disc = std::make_shared<TPulledDisc>(OpenDisc(MediaDiscRoot()));
        TMediaPlayer pulled(nullptr, disc);
        int ends = 0;
        pulled.OnNotify = [&](QObject *) { ++ends; };
        pulled.FileName = ".\\avi\\" + ClipName(TClip::Cinepak);
        pulled.Open();
        // Pulled after Open(), which therefore succeeds, and before Play(), so that the reads made
        // for playing are the ones to fail.
        c.Pull(*disc);
        pulled.Play(true);
        ASSERT_TRUE(WaitUntil([&] { return errors.size() > static_cast<size_t>(told); }));
        EXPECT_EQ(ends, 1);
        ASSERT_EQ(errors.size(), static_cast<size_t>(told) + 1);
        c.Check(errors.back());
        EXPECT_NE(pulled.Mode(), TMediaMode::Playing);
        EXPECT_TRUE(DrawnRect(pulled).isEmpty());

        // Another player of the disc that stays goes on playing.
        ++told;
        ASSERT_TRUE(PlaysOn(told));
        EXPECT_EQ(errors.size(), static_cast<size_t>(told));
    }
}

TEST_F(MediaPlayerTest, AHandlerThatThrowsIsReportedAndNeverReachesQt)
{
    // Counts first and throws afterwards, so the notice is on record although the handler fails.
    player.OnNotify = [this](QObject *) {
        ++notifications;
        throw std::runtime_error("the end-of-play handler failed");
    };
    Open(TClip::Cinepak);
    player.Play(true);
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("the end-of-play handler failed"))) << errors[0].toStdString();
    EXPECT_EQ(player.Mode(), TMediaMode::Stopped);

    // The events that came after the failure are still delivered.
    ASSERT_TRUE(PlaysOn(2));
    // The same handler threw again at the end of the second play, which adds the second error.
    EXPECT_EQ(errors.size(), 2u);
}

// libmpv calls a stream's callbacks on its own threads: one that throws is
// reported on the program's thread, and libmpv is told the stream failed.
TEST_F(MediaPlayerTest, ALibmpvCallbackThatThrowsIsReportedOnTheProgramsThread)
{
    // Written on a libmpv thread and read on the test's, hence the atomics.
    struct TOpened {
        std::atomic<int> Calls{0};
        std::atomic<bool> OnProgramsThread{false};
    } opened;
    mpv_handle *handle = CreateMpvPlayer(true);
    // The lambda captures nothing, as libmpv takes a plain C function pointer. Its state arrives
    // through the cookie.
    const auto open = [](void *cookie, char *, mpv_stream_cb_info *) -> int {
        auto *state = static_cast<TOpened *>(cookie);
        // The body always throws, so the first argument is what libmpv receives: the open has
        // failed.
        return ReportExceptionsOr(static_cast<int>(MPV_ERROR_LOADING_FAILED), [state]() -> int {
            ++state->Calls;
            state->OnProgramsThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            throw std::runtime_error("the disc image could not be read");
        });
    };
    ASSERT_GE(mpv_stream_cb_add_ro(handle, "sorvantotest", &opened, open), 0);
    const char *load[] = {"loadfile", "sorvantotest://movie", nullptr};
    ASSERT_GE(mpv_command(handle, load), 0);
    // libmpv gives up on the stream: the file ends with an error.
    bool ended = false;
    // Other events arrive before the end of the file, so the loop runs past them. With 100 waits
    // of 0.1 s it gives up after ten seconds at most.
    for (int waits = 0; waits < 100 && !ended; ++waits) {
        const mpv_event *event = mpv_wait_event(handle, 0.1);
        ended = event->event_id == MPV_EVENT_END_FILE;
    }
    // Destroyed before the checks: once this returns, libmpv's threads no longer use opened.
    mpv_terminate_destroy(handle);
    EXPECT_TRUE(ended);
    EXPECT_EQ(opened.Calls, 1);
    EXPECT_FALSE(opened.OnProgramsThread);
    // The report is handed over to the program's thread and reaches the sink only when that thread
    // processes its events, which the loop above did not do.
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("the disc image could not be read"))) << errors[0].toStdString();
}

TEST_F(MediaPlayerTest, FramesWiderOnScreenThanAPictureMayBeAreRefusedBeforeOneIsRendered)
{
    const std::string name = ClipName(TClip::Tall);
    player.FileName = ".\\avi\\" + name;
    player.Open();  // its header claims only 64 x 16,384
    // The shown width, 64 × 256 = 16,384, is known only after loading, so the refusal comes from
    // the play and not from Open().
    player.Play(true);
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    EXPECT_TRUE(errors[0].contains(QString::fromStdString(name))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("大きすぎる"))) << errors[0].toStdString();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(player.Mode(), TMediaMode::Closed);
    // Gives a frame that was already on its way time to turn up, since an empty picture right
    // after the error would prove little.
    Spin(std::chrono::milliseconds(200));
    EXPECT_TRUE(DrawnRect(player).isEmpty());

    Open(TClip::Cinepak);
    player.Play(true);
    EXPECT_TRUE(FrameShown(MovieRect));
}

TEST_F(MediaPlayerTest, PlaylistIsNotFollowedOutOfTheMediaFolder)
{
    ClipName(TClip::Cinepak);
    // The playlist points to a movie that exists and can be played, so an empty picture means that
    // the entry was not followed.
    const auto outside = MediaDiscRoot() / "OUTSIDE.AVI";
    std::filesystem::copy_file(MediaDiscRoot() / "avi/01CM.AVI", outside,
                               std::filesystem::copy_options::overwrite_existing);
    WriteMediaFile("LIST.AVI", "#EXTM3U\n" + outside.string() + "\n");
    player.FileName = ".\\avi\\LIST.AVI";
    player.Open();
    player.Play(true);
    ASSERT_TRUE(WaitUntil([&] { return player.Mode() != TMediaMode::Playing; }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(DrawnRect(player).isEmpty());
}

TEST_F(MediaPlayerTest, PictureStaysOnShowUntilStopped)
{
    Open(TClip::Picture);
    player.Play(true);
    ASSERT_TRUE(FrameShown(QRect(80, 6, 120, 90)));

    // A movie played to its end meanwhile is the clock.
    TMediaPlayer clock(nullptr, OpenDisc(MediaDiscRoot()));
    clock.FileName = ".\\avi\\" + ClipName(TClip::MSVideo1);
    clock.Open();
    // No notice is needed from this player, as its mode tells when it has ended.
    clock.Play(false);
    ASSERT_TRUE(WaitUntil([&] { return clock.Mode() == TMediaMode::Stopped; }));

    // A picture has no end of its own: it still counts as playing after a whole movie has run.
    EXPECT_EQ(player.Mode(), TMediaMode::Playing);
    EXPECT_EQ(DrawnRect(player), QRect(80, 6, 120, 90));
    player.Stop();
    EXPECT_TRUE(DrawnRect(player).isEmpty());
    EXPECT_EQ(notifications, 0);
}

TEST_F(MediaPlayerTest, DisplayRepaintsForEachFrameAndWhenTheFrameGoes)
{
    // Declared after the fixture's player, whose reference it holds, and so destroyed before it.
    TFrameView view(player);
    player.Display = &view;
    view.show();
    Open(TClip::Cinepak);
    player.Play(true);
    // Ten frames in a second: several repaints show one.
    ASSERT_TRUE(WaitUntil([&] { return view.FramePaints >= 3; }));
    // Taken after frames were seen, because paints before the first frame count as empty too. Only
    // a repaint caused by the Stop() can raise it from here.
    const int emptyPaints = view.EmptyPaints;
    player.Stop();
    EXPECT_TRUE(WaitUntil([&] { return view.EmptyPaints > emptyPaints; }));
}

// Movies of a CHD image of the media disc play as they do from the folder:
// libmpv reads them through the disc's stream, seeking in the CHD's hunks.
TEST_F(MediaPlayerTest, MoviesPlayFromACompressedImage)
{
    TTempFolder dir;
    const std::vector<std::string> clips{ClipName(TClip::Cinepak), ClipName(TClip::MSVideo1)};
    WriteTestImage(MediaDiscRoot(), dir / "media.iso", {2, true, false, 0});
    MakeChd(dir / "media.iso", dir / "media.chd", "cdlz,cdzl,cdfl");
    TMediaPlayer fromChd{nullptr, OpenDisc(dir / "media.chd")};
    fromChd.DisplayRect = player.DisplayRect;
    int ends = 0;
    fromChd.OnNotify = [&](QObject *) { ++ends; };
    for (const std::string &clip : clips) {
        SCOPED_TRACE(clip);
        fromChd.FileName = ".\\avi\\" + clip;
        fromChd.Open();
        fromChd.Play(true);
        EXPECT_TRUE(WaitUntil([&] { return DrawnRect(fromChd) == MovieRect; }));
        EXPECT_TRUE(WaitUntil([&] { return fromChd.Mode() != TMediaMode::Playing; }));
    }
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
