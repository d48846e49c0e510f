#include "MediaDisc.h"

#include "platform/MediaPlayer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class TMediaDiscEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        disc_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(disc_->isValid());
        previous_ = fs::current_path();
        fs::current_path(disc_->path().toStdString());
        fs::create_directory("avi");
        // No sound from the tests, whatever the machine has.
        TMediaPlayer::SetNullAudio(true);
    }

    void TearDown() override
    {
        fs::current_path(previous_);
        disc_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> disc_;
    fs::path previous_;
};

[[maybe_unused]] const auto *environment = ::testing::AddGlobalTestEnvironment(new TMediaDiscEnvironment);

void RunFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.errorString().toStdString() + " " +
                                 ffmpeg.readAllStandardError().toStdString());
}

// One second of a test pattern with a tone, in a CD-ROM era codec.
void MakeMovie(const std::string &name, const QStringList &videoCodec, const QString &pattern, const QString &tone)
{
    RunFfmpeg(QStringList{"-f", "lavfi", "-i", pattern + "=size=160x120:rate=10:duration=1",
                          "-f", "lavfi", "-i", "sine=frequency=" + tone + ":duration=1:sample_rate=11025"} +
              videoCodec + QStringList{"-c:a", "pcm_s16le", "-ac", "1", QString::fromStdString("avi/" + name)});
}

}  // namespace

std::string ClipName(TClip clip)
{
    static std::map<TClip, std::string> made;
    if (const auto found = made.find(clip); found != made.end())
        return found->second;
    std::string name;
    switch (clip) {
    case TClip::Cinepak:
        name = "01CM.AVI";
        // One strip and no extra codebook passes: a fraction of the encoding time.
        MakeMovie(name, {"-c:v", "cinepak", "-max_extra_cb_iterations", "0", "-max_strips", "1"}, "testsrc", "440");
        break;
    case TClip::MSVideo1:
        name = "DEMO.AVI";
        MakeMovie(name, {"-pix_fmt", "rgb555le", "-c:v", "msvideo1"}, "testsrc2", "660");
        break;
    case TClip::Picture:
        name = "PIC.BMP";
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=120x90", "-frames:v", "1", "-pix_fmt", "bgr24", "avi/PIC.BMP"});
        break;
    case TClip::Unplayable:
        name = "BAD.AVI";
        WriteMediaFile(name, std::string(50, 'x') + "\nThis is no movie.\n");
        break;
    }
    made.emplace(clip, name);
    return name;
}

void WriteMediaFile(const std::string &name, const std::string &content)
{
    std::ofstream file("avi/" + name, std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write avi/" + name);
}
