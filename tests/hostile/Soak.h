// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The soak: a long walk through the program on a disc, changing pages and
// titles and clicking play tags, with the process's memory sampled.

#include <cstdint>
#include <functional>

class TProgram;

// How far the resident memory may grow once the first thousand operations
// have run. It settles within a few MiB; single allocations of libmpv for a
// picture or a clip size it has not shown before (kept by the allocator after
// they are freed) may still come later and take about 10 MiB once.
constexpr int64_t SoakWarmUp = 1000;
constexpr int64_t SoakGrowthBoundKiB = 16 * 1024;

struct TSoakReport {
    int64_t RssAfterWarmUpKiB = 0;  // once the first SoakWarmUp operations ran
    int64_t RssAtEndKiB = 0;
    int64_t PeakRssKiB = 0;  // the largest sample after the warm-up
    int Plays = 0;           // play tags clicked while nothing of theirs played
    int Stops = 0;
    int TitleChanges = 0;
    int PageChanges = 0;
};

// The process's resident memory (VmRSS of /proc/self/status).
int64_t ResidentKiB();

// Runs `operations` steps of a fixed pseudo-random walk from wherever the
// main window stands: page changes (toolbar, list rows, labels), title changes
// (the detail page's previous and next) and play and stop clicks. afterStep
// runs after each step with its number; returning false ends the walk.
TSoakReport RunSoak(const TProgram &program, int operations, const std::function<bool(int step)> &afterStep);
