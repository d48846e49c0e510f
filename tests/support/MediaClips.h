// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + arguments);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + ffmpeg.errorString().toStdString() + " "
                                 + ffmpeg.readAllStandardError().toStdString());
}

inline std::vector<uint8_t> EncodeClip(TClipKind kind)
{
    QTemporaryDir folder;
    const QString out =
        folder.filePath(kind == TClipKind::Picture ? QStringLiteral("clip.bmp") : QStringLiteral("clip.avi"));
    const QStringList sound{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=1:sample_rate=11025")};
    const QStringList audioCodec{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-ac"),
                                 QStringLiteral("1")};
    switch (kind) {
    case TClipKind::Cinepak:
        // One strip and no extra codebook passes: a fraction of the encoding time.
        RunFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc=size=160x120:rate=10:duration=1")}
                  + sound
                  + QStringList{QStringLiteral("-c:v"), QStringLiteral("cinepak"),
                                QStringLiteral("-max_extra_cb_iterations"), QStringLiteral("0"),
                                QStringLiteral("-max_strips"), QStringLiteral("1")}
                  + audioCodec + QStringList{out});
        break;
    case TClipKind::MSVideo1:
        RunFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc2=size=160x120:rate=10:duration=1")}
                  + sound
                  + QStringList{QStringLiteral("-pix_fmt"), QStringLiteral("rgb555le"), QStringLiteral("-c:v"),
                                QStringLiteral("msvideo1")}
                  + audioCodec + QStringList{out});
        break;
    case TClipKind::Picture:
        RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=120x90"), QStringLiteral("-frames:v"), QStringLiteral("1"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("bgr24"), out});
        break;
    case TClipKind::Tall:
        RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=blue:size=64x16384:rate=5:duration=1"), QStringLiteral("-vf"),
                   QStringLiteral("setsar=256/1"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                   QStringLiteral("-q:v"), QStringLiteral("20"), out});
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
