// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/DemoMovies.h"

#include "demo/DemoArt.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <stdexcept>

// Keeps a fixed table of clips and turns an entry into a movie file. Each frame is painted for its
// own moment and its bare pixels are piped into an ffmpeg process, which makes the sound itself
// from a formula. Raw video has no header, so the size, rate and pixel format on the command line
// must agree with what the frame painter delivers. The table is built on the first call and lives
// until the program ends, so references to it stay valid.
const std::vector<TDemoClip> &DemoClips()
{
    // Commercials start with a digit, demos with a letter. Cinepak encodes
    // slowly: its clips stay small. MS Video 1 wants sizes in fours.
    static const std::vector<TDemoClip> clips = {
        {QStringLiteral("1CM.AVI"),
         QStringLiteral("cinepak"),
         {160, 120},
         3,
         10,
         QStringLiteral("pcm_u8"),
         11025,
         TSceneMotif::Space,
         220,
         QStringLiteral("NOW ON SALE")},
        {QStringLiteral("2CM.AVI"),
         QStringLiteral("msvideo1"),
         {192, 144},
         2,
         15,
         QStringLiteral("pcm_s16le"),
         22050,
         TSceneMotif::Field,
         100,
         QStringLiteral("COMING SOON")},
        {QStringLiteral("95CM.AVI"),
         QStringLiteral("msvideo1"),
         {160, 120},
         3,
         15,
         QStringLiteral("pcm_u8"),
         11025,
         TSceneMotif::Road,
         10,
         QStringLiteral("'95 LINE-UP")},
        {QStringLiteral("OPENING.AVI"),
         QStringLiteral("cinepak"),
         {160, 120},
         2,
         10,
         QStringLiteral("pcm_s16le"),
         11025,
         TSceneMotif::Landscape,
         280,
         QStringLiteral("OPENING")},
        {QStringLiteral("DEMO.AVI"),
         QStringLiteral("msvideo1"),
         {240, 180},
         4,
         12,
         QStringLiteral("pcm_u8"),
         11025,
         TSceneMotif::Blocks,
         200,
         QStringLiteral("DEMO PLAY")},
        {QStringLiteral("PLAY.AVI"),
         QStringLiteral("msvideo1"),
         {240, 180},
         5,
         10,
         QStringLiteral("pcm_s16le"),
         22050,
         TSceneMotif::Map,
         60,
         QStringLiteral("PLAY MOVIE")},
    };
    return clips;
}

namespace {

QImage DrawFrame(const TDemoClip &clip, double time)
{
    // Three bytes per pixel in the order red, green, blue, which is what the rgb24 argument in
    // EncodeClip announces. The image starts unfilled; the scene covers all of it.
    QImage frame(clip.Size, QImage::Format_RGB888);
    QPainter p(&frame);
    DrawScene(p, frame.rect(), clip.Motif, clip.Hue, time);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(clip.Size.height() / 10);
    font.setBold(true);
    p.setFont(font);
    // On for half a second, off for the next: at 0.4 seconds 0 % 2 shows the caption, at 0.7
    // seconds 1 % 2 hides it.
    const bool blinkOn = static_cast<int>(time * 2) % 2 == 0;
    if (blinkOn) {
        const QRect band(0, clip.Size.height() * 3 / 4, clip.Size.width(), clip.Size.height() / 6);
        // The black copy, one pixel down and right, must come first to lie as a shadow under the
        // coloured one.
        p.setPen(Qt::black);
        p.drawText(band.translated(1, 1), Qt::AlignCenter, clip.Caption);
        p.setPen(QColor(255, 230, 60));
        p.drawText(band, Qt::AlignCenter, clip.Caption);
    }
    return frame;
}

// A little square-wave tune; ffmpeg's own generator plays it.
QString TuneFilter(const TDemoClip &clip)
{
    // The sign of a sine gives the square wave, and the pitch climbs through four steps in each
    // second. Hue 220 gives 440, 550, 660 and 770 Hz. The inner quotes keep ffmpeg from reading
    // the commas as separators between filters.
    return QStringLiteral("aevalsrc='0.2*sgn(sin(2*PI*t*(%1+%2*mod(floor(t*4),4))))':s=%3:d=%4")
        .arg(220 + clip.Hue)
        .arg(55 + clip.Hue / 4)
        .arg(clip.SampleRate)
        .arg(clip.Seconds);
}

}  // namespace

void EncodeClip(const TDemoClip &clip, const QString &file)
{
    const QString size = QStringLiteral("%1x%2").arg(clip.Size.width()).arg(clip.Size.height());
    // The order matters, as ffmpeg applies options to the file named next. Those before the first
    // -i describe the raw frames on standard input, the second -i is the generated tune, and the
    // rest belongs to the output. With -y an existing file is overwritten.
    QStringList arguments = {
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-y"),
        QStringLiteral("-f"),
        QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"),
        QStringLiteral("rgb24"),
        QStringLiteral("-s"),
        size,
        QStringLiteral("-r"),
        QString::number(clip.FramesPerSecond),
        QStringLiteral("-i"),
        QStringLiteral("-"),
        QStringLiteral("-f"),
        QStringLiteral("lavfi"),
        QStringLiteral("-i"),
        TuneFilter(clip),
        QStringLiteral("-c:v"),
        clip.VideoCodec,
    };
    if (clip.VideoCodec == QLatin1String("cinepak"))  // one strip and no extra passes keep it quick
        arguments << QStringLiteral("-max_strips") << QStringLiteral("1") << QStringLiteral("-min_strips")
                  << QStringLiteral("1") << QStringLiteral("-max_extra_cb_iterations") << QStringLiteral("0");
    arguments << QStringLiteral("-c:a") << clip.AudioCodec << QStringLiteral("-ac") << QStringLiteral("1")
              << QStringLiteral("-shortest") << file;

    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // Fails, for example, when no ffmpeg is found on the search path.
    if (!ffmpeg.waitForStarted())
        throw std::runtime_error("cannot start ffmpeg: " + ffmpeg.errorString().toStdString());
    // Three seconds at 10 frames a second make 30 frames, at times 0.0 to 2.9.
    const int frames = clip.Seconds * clip.FramesPerSecond;
    for (int i = 0; i < frames; ++i) {
        const QImage frame = DrawFrame(clip, static_cast<double>(i) / clip.FramesPerSecond);
        // Written row by row because QImage pads its rows to a multiple of four bytes. At a width
        // of 150 a row holds 450 bytes of pixels but takes 452, and the padding would shift the
        // picture.
        for (int y = 0; y < frame.height(); ++y)
            ffmpeg.write(reinterpret_cast<const char *>(frame.constScanLine(y)), frame.width() * 3);
        // Moves data into the pipe without an event loop, so that the frames do not all pile up in
        // memory; -1 means no time limit.
        ffmpeg.waitForBytesWritten(-1);
    }
    // The end of input tells ffmpeg that no more frames follow, so it can complete the file. It
    // has to come before the wait below, which has no time limit.
    ffmpeg.closeWriteChannel();
    ffmpeg.waitForFinished(-1);
    // The exit code means something only after a normal exit, so the status is checked first.
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not encode " + file.toStdString() + " (its messages are above)");
}
