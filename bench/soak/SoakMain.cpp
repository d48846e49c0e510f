// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-soak [DISC [OPERATIONS]]: the long soak. Walks through the main
// window on a disc (the demo disc unless one is named) with page changes,
// title changes and play and stop clicks, offscreen and silent, and reports
// the resident memory every thousand operations. Exit status 1 when an error
// was reported or the memory grew by more than the bound after the first
// thousand operations (not checked in a build with AddressSanitizer).

#include "platform/MediaPlayer.h"
#include "tests/hostile/MainWindowDriver.h"
#include "tests/hostile/Soak.h"
#include "toolkit/ProgramStart.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    TProgramStart start(argc, argv, TScreen::Offscreen);

    const std::filesystem::path disc = argc > 1 ? argv[1] : SORVANTO_DEMO_DISC;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    if (argc > 3 || operations <= SoakWarmUp) {
        std::fprintf(stderr, "usage: sorvanto-soak [DISC [OPERATIONS above %lld]]\n",
                     static_cast<long long>(SoakWarmUp));
        return 2;
    }
    TMediaPlayer::SetNullAudio(true);
    start.CreateDataModule();
    TErrorLog log;
    TProgram program(disc);

    const auto began = std::chrono::steady_clock::now();
    const TSoakReport report = RunSoak(program, operations, [&](int step) {
        if (step % 1000 == 0)
            std::printf("%6d operations  %7lld KiB resident\n", step, static_cast<long long>(ResidentKiB()));
        return log.Messages().empty();
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    const int64_t growth = report.PeakRssKiB - report.RssAfterWarmUpKiB;
    std::printf("%d operations in %.1f s: %d plays, %d stops, %d title changes, %d page changes\n",
                report.Plays + report.Stops + report.TitleChanges + report.PageChanges, seconds, report.Plays,
                report.Stops, report.TitleChanges, report.PageChanges);
    std::printf("resident after %lld operations %lld KiB, at the end %lld KiB, peak %lld KiB: grew %lld KiB "
                "(bound %lld KiB)\n",
                static_cast<long long>(SoakWarmUp), static_cast<long long>(report.RssAfterWarmUpKiB),
                static_cast<long long>(report.RssAtEndKiB), static_cast<long long>(report.PeakRssKiB),
                static_cast<long long>(growth), static_cast<long long>(SoakGrowthBoundKiB));
    for (const QString &message : log.Messages())
        std::printf("error reported: %s\n", message.toStdString().c_str());
#ifdef SORVANTO_ADDRESS_SANITIZER
    // AddressSanitizer keeps freed memory in quarantine: the resident size
    // says nothing, LeakSanitizer checks at the exit instead.
    const bool settled = true;
#else
    const bool settled = growth <= SoakGrowthBoundKiB;
#endif
    return log.Messages().empty() && log.StrayModalWindows().empty() && settled ? 0 : 1;
}
