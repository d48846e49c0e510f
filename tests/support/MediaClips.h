#pragma once
// Media clips of the kinds a disc holds, encoded at test time by the ffmpeg
// command (never checked in).

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

enum class TClipKind {
    Cinepak,   // 160 × 120, 1 s, Cinepak video and PCM sound
    MSVideo1,  // 160 × 120, 1 s, MS Video 1 video and PCM sound
    Picture,   // 120 × 90 BMP, as the media folder holds pictures
    Tall,      // 64 × 16,384 MJPEG frames whose aspect ratio widens them on screen beyond the
               // pixels a picture may have
};

inline void RunFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error", "-y"} + arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.errorString().toStdString() + " "
                                 + ffmpeg.readAllStandardError().toStdString());
}

inline std::vector<uint8_t> EncodeClip(TClipKind kind)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(kind == TClipKind::Picture ? "clip.bmp" : "clip.avi");
    const QStringList sound{"-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=11025"};
    const QStringList audioCodec{"-c:a", "pcm_s16le", "-ac", "1"};
    switch (kind) {
    case TClipKind::Cinepak:
        // One strip and no extra codebook passes: a fraction of the encoding time.
        RunFfmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1"} + sound
                  + QStringList{"-c:v", "cinepak", "-max_extra_cb_iterations", "0", "-max_strips", "1"} + audioCodec
                  + QStringList{out});
        break;
    case TClipKind::MSVideo1:
        RunFfmpeg(QStringList{"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1"} + sound
                  + QStringList{"-pix_fmt", "rgb555le", "-c:v", "msvideo1"} + audioCodec + QStringList{out});
        break;
    case TClipKind::Picture:
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=120x90", "-frames:v", "1", "-pix_fmt", "bgr24", out});
        break;
    case TClipKind::Tall:
        RunFfmpeg({"-f", "lavfi", "-i", "color=c=blue:size=64x16384:rate=5:duration=1", "-vf", "setsar=256/1", "-c:v",
                   "mjpeg", "-q:v", "20", out});
        break;
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("ffmpeg left no " + out.toStdString());
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// Encoded once per process.
inline const std::vector<uint8_t> &ClipBytes(TClipKind kind)
{
    static std::map<TClipKind, std::vector<uint8_t>> made;
    auto found = made.find(kind);
    if (found == made.end())
        found = made.emplace(kind, EncodeClip(kind)).first;
    return found->second;
}
