// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies played from a CHD image of the media disc: libmpv reads them
// through the disc's stream, seeking in the CHD's hunks as in a file.
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/OpenDisc.h"
#include "tests/media/MediaDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestChd.h"
#include "tests/support/TestImage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

bool FrameDrawn(const TMediaPlayer &player)
{
    QImage canvas(400, 300, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    player.DrawFrame(painter);
    painter.end();
    return qAlpha(canvas.pixel(80 + 80, 6 + 60)) != 0;
}

TEST(ChdMedia, MoviesPlayFromACompressedImage)
{
    std::vector<QString> errors;
    SetErrorReportSink([&](const QString &message) { errors.push_back(message); });
    TTempFolder dir;
    // The clips are made before the image is.
    const std::vector<std::string> clips{ClipName(TClip::Cinepak), ClipName(TClip::MSVideo1)};
    WriteTestImage(MediaDiscRoot(), dir / "media.iso", {2, true, false, 0});
    MakeChd(dir / "media.iso", dir / "media.chd", "cdlz,cdzl,cdfl");
    {
        TMediaPlayer player{nullptr, OpenDisc(dir / "media.chd")};
        player.DisplayRect = QRect(80, 6, 0, 0);
        int notifications = 0;
        player.OnNotify = [&](QObject *) { ++notifications; };
        for (const std::string &clip : clips) {
            SCOPED_TRACE(clip);
            player.FileName = ".\\avi\\" + clip;
            player.Open();
            player.Play(true);
            EXPECT_TRUE(WaitUntil([&] { return FrameDrawn(player); }));
            EXPECT_TRUE(WaitUntil([&] { return player.Mode() != TMediaMode::Playing; }));
        }
        EXPECT_EQ(notifications, 2);
    }
    SetErrorReportSink({});
    EXPECT_EQ(errors, std::vector<QString>{});
}

}  // namespace
