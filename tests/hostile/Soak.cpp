// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Soak.h"

#include "MainWindowDriver.h"

#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "shell/MainFormUnit.h"
#include "tests/support/MainFormProbe.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QCoreApplication>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

// Walks the program at random while sampling its resident memory. RunSoak repeats TWalk::Step,
// which picks an action from the page now showing, drives it through TProgram and counts it in the
// shared report. Since the page is read anew at each step, an action that leads nowhere does not
// derail the walk. The generator's fixed seed makes its sequence of numbers the same in each run.
int64_t ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // "VmRSS:" is six characters long; stoll skips the blanks after it and stops at the unit, so
    // "VmRSS:  51234 kB" gives 51234. Without such a line the result is -1.
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stoll(line.substr(6));
    return -1;
}

namespace {

class TWalk {
public:
    TWalk(const TProgram &program, TSoakReport &report) : program_(program), report_(report) {}

    void Step()
    {
        switch (program_.Probe().PageIndex()) {
        case 0: PageChange([&] { program_.NextPage(); }); break;
        case 1:
            // Mostly a search that lists every title; sometimes the toolbar.
            PageChange([&] { Chance(4) ? program_.PrevPage() : void(program_.Search({})); });
            break;
        case 2: PageChange([&] { Chance(10) ? program_.PrevPage() : SelectSomeTitle(); }); break;
        case 3: OnDetailPage(); break;
        case 4:
            PageChange([&] {
                Chance(2) ? program_.PrevPage() : program_.Click(program_.Probe().BMPPage()->Panel()->GameInfoLabel());
            });
            break;
        }
        // What libmpv and the window system have queued meanwhile.
        QCoreApplication::processEvents();
    }

private:
    // True once in n times.
    bool Chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_) == 0; }

    // Counts attempts: a change that leaves the page as it was is counted too.
    void PageChange(const std::function<void()> &change)
    {
        change();
        ++report_.PageChanges;
    }

    void SelectSomeTitle()
    {
        const std::vector<int> listed = program_.ListedTitles();
        // An empty list must leave here, because size() - 1 would wrap around to the greatest
        // size_t.
        if (listed.empty()) {
            program_.PrevPage();
            return;
        }
        const auto at = std::uniform_int_distribution<size_t>(0, listed.size() - 1)(random_);
        program_.Select(listed[at]);
    }

    // Play and stop clicks, title changes and page changes in about equal shares.
    void OnDetailPage()
    {
        // 0 to 2 click a play tag, 3 to 5 change the title, 6 to 8 change the page. A title
        // without tags turns 0 to 2 into title changes, making those six in nine.
        const int choice = std::uniform_int_distribution<int>(0, 8)(random_);
        const std::vector<TPlayButton *> &buttons = program_.Media().Buttons();
        if (choice < 3 && !buttons.empty()) {
            TPlayButton *button = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
            // Down() is read before the click, which may change it.
            ++(button->Down() ? report_.Stops : report_.Plays);
            program_.Click(button);
        } else if (choice < 6) {
            // Forward until the list ends, then back.
            if (forward_ && !program_.Probe().DetailPage()->NextLabel()->HoverEnabled())
                forward_ = false;
            else if (!forward_ && !program_.Probe().DetailPage()->PrevLabel()->HoverEnabled())
                forward_ = true;
            forward_ ? program_.NextTitle() : program_.PrevTitle();
            ++report_.TitleChanges;
        } else {
            PageChange([&] {
                switch (choice) {
                case 6: program_.NextPage(); break;
                case 7: program_.BackToList(); break;
                default: program_.PrevPage(); break;
                }
            });
        }
    }

    const TProgram &program_;
    TSoakReport &report_;
    std::mt19937 random_{1998};
    bool forward_ = true;
};

}  // namespace

TSoakReport RunSoak(const TProgram &program, int operations, const std::function<bool(int step)> &afterStep)
{
    TSoakReport report;
    TWalk walk(program, report);
    for (int step = 1; step <= operations; ++step) {
        walk.Step();
        // Stopping comes before sampling, so a walk ended at or before step 1000 leaves
        // RssAfterWarmUpKiB at 0.
        if (!afterStep(step))
            break;
        if (step == SoakWarmUp)
            report.RssAfterWarmUpKiB = report.PeakRssKiB = ResidentKiB();
        // Samples at 1100, 1200 and so on; a peak between two samples goes unseen.
        if (step > SoakWarmUp && step % 100 == 0)
            report.PeakRssKiB = std::max(report.PeakRssKiB, ResidentKiB());
    }
    report.RssAtEndKiB = ResidentKiB();
    // Takes in the steps since the last sample, such as 1201 to 1250 of a 1250-step walk.
    report.PeakRssKiB = std::max(report.PeakRssKiB, report.RssAtEndKiB);
    return report;
}
