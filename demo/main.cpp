// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-demo-source OUTDIR: writes the source of the demo disc, the
// titles.json that `sorvanto-disc build` reads and the bmp/ and avi/ folders
// beside it.

#include "demo/DemoArt.h"
#include "demo/DemoMovies.h"
#include "demo/DemoTitles.h"

#include <QDir>
#include <QGuiApplication>

#include <nlohmann/json.hpp>
#include <turbojpeg.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

void SaveBitmap(const QImage &image, const QString &file)
{
    // The picture's name may contain a sub-folder, which has to exist because QImage::save creates
    // no directories.
    QDir().mkpath(QFileInfo(file).path());
    if (!image.save(file, "BMP"))
        throw std::runtime_error("cannot write " + file.toStdString());
}

void SaveJpeg(const QImage &image, const QString &file)
{
    // The encoder is told TJPF_RGB, three bytes a pixel in that order, so the pixels must have
    // this layout whatever format the drawing used. QImage pads its rows to four bytes (a width of
    // 201 takes 604 bytes, not 603), hence bytesPerLine() as the pitch.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    // A null buffer makes tjCompress2 allocate one itself, which must then be released with tjFree
    // rather than delete or free.
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    if (tjCompress2(encoder.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()), rgb.height(),
                    TJPF_RGB, &jpeg, &jpegSize, TJSAMP_420, 80, 0)
        != 0)
        throw std::runtime_error("cannot encode " + file.toStdString() + ": " + tjGetErrorStr2(encoder.get()));
    const std::unique_ptr<unsigned char, void (*)(unsigned char *)> owned(jpeg, tjFree);
    std::ofstream out(file.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char *>(jpeg), static_cast<std::streamsize>(jpegSize));
    // Flushing before the test brings out errors of data still buffered, which the destructor
    // would swallow.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.toStdString());
}

// The ordered JSON type keeps the fields in the sequence written here. toStdString() yields UTF-8,
// the encoding the JSON library requires of its strings.
nlohmann::ordered_json ToJson(const TDemoTitle &title)
{
    return {
        {"Title", title.Title.toStdString()},
        {"Platform", title.Platform},
        {"ReleaseDate", title.ReleaseDate},
        {"Price", title.Price},
        {"PriceTax", title.PriceTax},
        {"Genre", title.Genre},
        {"GenreName", title.GenreName.toStdString()},
        {"PrevPrice", title.PrevPrice},
        {"PrevPriceTax", title.PrevPriceTax},
        {"RomInfo", title.RomInfo.toStdString()},
        {"Description", title.Description.toStdString()},
        {"MediaFiles", title.MediaFiles.toStdString()},
        {"TitlePictureFile", title.TitlePictureFile.toStdString()},
        {"CoverFile", title.CoverFile.toStdString()},
        {"BackCoverFile", title.BackCoverFile.toStdString()},
    };
}

void WriteSource(const QString &outDir)
{
    const QString bmp = outDir + QStringLiteral("/bmp/");
    const QString avi = outDir + QStringLiteral("/avi/");
    // SaveJpeg creates no folders, so bmp/ must exist before the first cover is written. mkpath
    // also creates outDir itself when needed.
    QDir().mkpath(bmp);
    QDir().mkpath(avi);

    for (const TDemoSeries &series : DemoSeries()) {
        // The record names the file with backslashes as separators. They are replaced in a copy,
        // so the series and the names in titles.json keep theirs.
        SaveBitmap(DrawTitlePicture(series),
                   bmp + QString(series.TitlePictureFile).replace(QLatin1Char('\\'), QLatin1Char('/')));
        SaveJpeg(DrawFrontCover(series), bmp + series.CoverFile);
        if (!series.BackCoverFile.isEmpty())
            SaveJpeg(DrawBackCover(series), bmp + series.BackCoverFile);
    }

    SaveBitmap(DrawStill(TSceneMotif::Space, 240, {160, 120}), avi + QStringLiteral("SHOT1.BMP"));
    // Converted to a palette image, this still is written as an 8-bit bitmap.
    SaveBitmap(DrawStill(TSceneMotif::Field, 30, {160, 120}).convertToFormat(QImage::Format_Indexed8),
               avi + QStringLiteral("SHOT2.BMP"));
    SaveBitmap(DrawStill(TSceneMotif::Map, 140, {200, 150}), avi + QStringLiteral("MAP.BMP"));
    for (const TDemoClip &clip : DemoClips())
        EncodeClip(clip, avi + clip.Name);

    // Starting from an explicit array makes an empty title list come out as [] rather than null.
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    for (const TDemoTitle &title : DemoTitles())
        titles.push_back(ToJson(title));
    const QString titlesFile = outDir + QStringLiteral("/titles.json");
    std::ofstream out(titlesFile.toStdString());
    out << titles.dump(1) << '\n';
    if (!out.flush())
        throw std::runtime_error("cannot write " + titlesFile.toStdString());
}

}  // namespace

int main(int argc, char **argv)
{
    // QGuiApplication chooses its platform plugin while it is constructed, so the variable has to
    // be set before that. A value already in the environment wins; otherwise the program runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication has taken its own options out of argc and argv, so only the
    // remaining arguments count.
    if (argc != 2) {
        std::fprintf(stderr, "usage: sorvanto-demo-source OUTDIR\n");
        return 2;
    }
    try {
        // A failure ends with exit code 1, a wrong call with 2. Files written before the failure
        // stay in OUTDIR.
        WriteSource(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sorvanto-demo-source: %s\n", error.what());
        return 1;
    }
    return 0;
}
