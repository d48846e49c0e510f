// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Movies play from inside CD images of the kinds a descriptor places, read
// where they lie through the player's own stream: here a Nero image of a
// CD-Extra disc, whose volume is its second session's.

#include "MediaDisc.h"

#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImage.h"
#include "tests/support/TrackImages.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ImageMovies, AMoviePlaysFromANeroImageOfACdExtraDisc)
{
    std::vector<QString> errors;
    SetErrorReportSink([&](const QString &message) { errors.push_back(message); });
    const std::string clip = ClipName(TClip::Cinepak);
    TTempFolder scratch;
    constexpr uint64_t Second = 675 + 11400;
    RunTool("genisoimage -quiet -J -R -C 0," + std::to_string(Second) + " -o '" + (scratch.Path() / "data.iso").string()
            + "' '" + MediaDiscRoot().string() + "'");
    const TWrittenTrack sound{1, false, 0, 0, 2352, std::vector<uint8_t>(675 * 2352, 0)};
    TWrittenTrack data{2, true, Second, 150, 2352, PregapSectors(150, RawMode1Sectors, Second)};
    const TSectorBytes sectors = RawSectors(FileBytes(scratch.Path() / "data.iso"), RawMode1Sectors, Second);
    data.Bytes.insert(data.Bytes.end(), sectors.begin(), sectors.end());
    WriteNero(scratch.Path() / "disc.nrg", {sound, data}, true);

    TMediaPlayer player(nullptr, OpenDisc(scratch.Path() / "disc.nrg"));
    player.DisplayRect = QRect(80, 6, 0, 0);
    int notifications = 0;
    player.OnNotify = [&](QObject *) { ++notifications; };
    player.FileName = ".\\avi\\" + clip;
    player.Open();
    player.Play(true);
    EXPECT_EQ(player.Mode(), TMediaMode::Playing);
    EXPECT_TRUE(WaitUntil([&] { return !DrawnRect(player).isEmpty(); }));
    EXPECT_TRUE(WaitUntil([&] { return player.Mode() != TMediaMode::Playing; }));
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    SetErrorReportSink({});
}

}  // namespace
