#include "demo/DemoMovies.h"

#include "demo/DemoArt.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <stdexcept>

const std::vector<TDemoClip> &DemoClips()
{
    // Commercials start with a digit, demos with a letter. Cinepak encodes
    // slowly: its clips stay small. MS Video 1 wants sizes in fours.
    static const std::vector<TDemoClip> clips = {
        {"1CM.AVI", "cinepak", {160, 120}, 3, 10, "pcm_u8", 11025, TSceneMotif::Space, 220, "NOW ON SALE"},
        {"2CM.AVI", "msvideo1", {192, 144}, 2, 15, "pcm_s16le", 22050, TSceneMotif::Field, 100, "COMING SOON"},
        {"95CM.AVI", "msvideo1", {160, 120}, 3, 15, "pcm_u8", 11025, TSceneMotif::Road, 10, "'95 LINE-UP"},
        {"OPENING.AVI", "cinepak", {160, 120}, 2, 10, "pcm_s16le", 11025, TSceneMotif::Landscape, 280, "OPENING"},
        {"DEMO.AVI", "msvideo1", {240, 180}, 4, 12, "pcm_u8", 11025, TSceneMotif::Blocks, 200, "DEMO PLAY"},
        {"PLAY.AVI", "msvideo1", {240, 180}, 5, 10, "pcm_s16le", 22050, TSceneMotif::Map, 60, "PLAY MOVIE"},
    };
    return clips;
}

namespace {

QImage DrawFrame(const TDemoClip &clip, double time)
{
    QImage frame(clip.Size, QImage::Format_RGB888);
    QPainter p(&frame);
    DrawScene(p, frame.rect(), clip.Motif, clip.Hue, time);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(clip.Size.height() / 10);
    font.setBold(true);
    p.setFont(font);
    const bool blinkOn = static_cast<int>(time * 2) % 2 == 0;
    if (blinkOn) {
        const QRect band(0, clip.Size.height() * 3 / 4, clip.Size.width(), clip.Size.height() / 6);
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
    QStringList arguments = {
        "-v",
        "error",
        "-y",
        "-f",
        "rawvideo",
        "-pix_fmt",
        "rgb24",
        "-s",
        size,
        "-r",
        QString::number(clip.FramesPerSecond),
        "-i",
        "-",
        "-f",
        "lavfi",
        "-i",
        TuneFilter(clip),
        "-c:v",
        clip.VideoCodec,
    };
    if (clip.VideoCodec == QLatin1String("cinepak"))  // one strip and no extra passes keep it quick
        arguments << "-max_strips"
                  << "1"
                  << "-min_strips"
                  << "1"
                  << "-max_extra_cb_iterations"
                  << "0";
    arguments << "-c:a" << clip.AudioCodec << "-ac"
              << "1"
              << "-shortest" << file;

    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForStarted())
        throw std::runtime_error("cannot start ffmpeg: " + ffmpeg.errorString().toStdString());
    const int frames = clip.Seconds * clip.FramesPerSecond;
    for (int i = 0; i < frames; ++i) {
        const QImage frame = DrawFrame(clip, static_cast<double>(i) / clip.FramesPerSecond);
        for (int y = 0; y < frame.height(); ++y)
            ffmpeg.write(reinterpret_cast<const char *>(frame.constScanLine(y)), frame.width() * 3);
        ffmpeg.waitForBytesWritten(-1);
    }
    ffmpeg.closeWriteChannel();
    ffmpeg.waitForFinished(-1);
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not encode " + file.toStdString() + " (its messages are above)");
}
