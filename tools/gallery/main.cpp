// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-gallery OUTDIR: renders every exhibit to OUTDIR/<name>.png and a
// three-times enlargement to OUTDIR/<name>-x3.png, offscreen, for looking at.
#include "tools/gallery/Gallery.h"

#include "tools/OffscreenTool.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    return RunOffscreenTool(argc, argv, "sorvanto-gallery", [&](TProgramStart &start, const QDir &out) {
        // Creates OUTDIR itself along with any missing parents, and also succeeds if it is already
        // there.
        if (!out.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "sorvanto-gallery: cannot create %s\n", argv[1]);
            return 1;
        }
        // Exhibits reach the image lists through DM, so the data module has to exist before the
        // first one is rendered.
        start.CreateDataModule();

        // A picture that cannot be saved is counted and the rest are still attempted; a single
        // failure makes the exit status 1.
        int failures = 0;
        for (const TExhibit &exhibit : Exhibits()) {
            const QImage image = exhibit.render();
            // Without smoothing, each pixel becomes a 3 × 3 block of its own colour, so a 200 × 40
            // picture turns into 600 × 120.
            const QImage large = image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            for (const auto &[file, picture] :
                 {std::pair<QString, QImage>{exhibit.name + QStringLiteral(".png"), image},
                  std::pair<QString, QImage>{exhibit.name + QStringLiteral("-x3.png"), large}}) {
                const QString path = out.filePath(file);
                if (!picture.save(path)) {
                    std::fprintf(stderr, "sorvanto-gallery: cannot write %s\n", qPrintable(path));
                    ++failures;
                }
            }
            std::printf("%s\n", qPrintable(out.filePath(exhibit.name + QStringLiteral(".png"))));
        }
        return failures == 0 ? 0 : 1;
    });
}
