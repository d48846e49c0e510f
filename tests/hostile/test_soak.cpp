// The soak on the demo disc, short enough for the suite: page changes, title
// changes and play and stop clicks; the process's memory must settle once the
// first thousand have run. bench/soak runs the long one.

#include "MainWindowDriver.h"
#include "Soak.h"

#include "platform/MediaPlayer.h"
#include "toolkit/DMUnit.h"

#include <gtest/gtest.h>

TEST(Soak, MemorySettlesOnTheDemoDisc)
{
    constexpr int Operations = 2 * SoakWarmUp;
    TMediaPlayer::SetNullAudio(true);
    TErrorLog log;
    TSoakReport report;
    {
        TProgram program(SORVANTO_DEMO_DISC);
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
