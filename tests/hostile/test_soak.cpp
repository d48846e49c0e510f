// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The soak on the demo disc, as a folder and as the image the build writes,
// short enough for the suite: page changes, title changes and play and stop
// clicks; the process's memory must settle once the first thousand have run.
// bench/soak runs the long one.

#include "MainWindowDriver.h"
#include "Soak.h"

#include "platform/MediaPlayer.h"
#include "toolkit/DMUnit.h"

#include <gtest/gtest.h>

#include <malloc.h>

class Soak : public ::testing::TestWithParam<const char *> {};

TEST_P(Soak, MemorySettlesOnTheDemoDisc)
{
    constexpr int Operations = 2 * SoakWarmUp;
#ifndef SORVANTO_ADDRESS_SANITIZER
    // glibc gives a thread that finds the arenas busy one of its own, up to
    // eight per core: on a loaded machine of many cores a player's threads
    // can open one after the warm-up, some 21 MB resident that is no growth
    // of the program's. Two arenas keep the measure to what the program
    // keeps.
    mallopt(M_ARENA_MAX, 2);
#endif
    TMediaPlayer::SetNullAudio(true);
    TErrorLog log;
    TSoakReport report;
    {
        TProgram program(GetParam());
        report = RunSoak(program, Operations, [&](int) { return log.Messages().empty(); });
    }

    EXPECT_EQ(log.Messages(), std::vector<QString>{});
    EXPECT_EQ(log.StrayModalWindows(), std::vector<QString>{});
    EXPECT_GT(report.Plays, 0);
    EXPECT_GT(report.Stops, 0);
    EXPECT_GT(report.TitleChanges, 0);
    EXPECT_GT(report.PageChanges, 0);
    RecordProperty("RssAfterWarmUpKiB", std::to_string(report.RssAfterWarmUpKiB));
    RecordProperty("PeakRssKiB", std::to_string(report.PeakRssKiB));
#ifdef SORVANTO_ADDRESS_SANITIZER
    // AddressSanitizer keeps freed memory in quarantine: the resident size
    // says nothing here, LeakSanitizer checks instead.
#else
    EXPECT_LE(report.PeakRssKiB - report.RssAfterWarmUpKiB, SoakGrowthBoundKiB);
#endif
}

INSTANTIATE_TEST_SUITE_P(DemoDisc, Soak, ::testing::Values(SORVANTO_DEMO_DISC, SORVANTO_DEMO_IMAGE),
                         [](const auto &test) { return test.index == 0 ? "Folder" : "Image"; });
