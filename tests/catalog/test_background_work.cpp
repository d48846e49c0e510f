// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Work beside the program's thread: a job's end, failure, stop and
// priority, and work split in parts.

#include "catalog/BackgroundWork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

TEST(BackgroundJob, ItsEndIsToldOnItsThreadWithTheFailureIfAny)
{
    const struct {
        bool Fails;
    } cases[] = {{false}, {true}};
    for (const auto &c : cases) {
        std::promise<std::exception_ptr> told;
        std::thread::id workedOn, toldOn;
        TBackgroundJob job(
            [&](const std::stop_token &) {
                workedOn = std::this_thread::get_id();
                if (c.Fails)
                    throw std::runtime_error("record 7: broken");
            },
            [&](const std::exception_ptr &failure) {
                toldOn = std::this_thread::get_id();
                told.set_value(failure);
            });
        const std::exception_ptr failure = told.get_future().get();
        EXPECT_EQ(job.Wait(), failure);
        EXPECT_TRUE(job.Done());
        EXPECT_NE(workedOn, std::this_thread::get_id());
        EXPECT_EQ(toldOn, workedOn);
        EXPECT_EQ(failure != nullptr, c.Fails);
        if (failure) {
            EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
        }
    }
}

// A job asked to stop ends at its next look at the token, and its end is
// not told: what it found is nobody's. Destroying a job stops it the same
// way and waits.
TEST(BackgroundJob, AStoppedJobEndsUntoldAndADestroyedOneIsWaitedFor)
{
    bool told = false;
    std::promise<void> started;
    TBackgroundJob job(
        [&](const std::stop_token &stop) {
            started.set_value();
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw std::runtime_error("stopped halfway");
        },
        [&](const std::exception_ptr &) { told = true; });
    started.get_future().wait();
    EXPECT_FALSE(job.Done());
    job.RequestStop();
    EXPECT_NE(job.Wait(), nullptr);
    EXPECT_TRUE(job.Done());
    EXPECT_FALSE(told);

    std::atomic<bool> ended = false;
    {
        TBackgroundJob going([&](const std::stop_token &stop) {
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        });
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(TBackgroundJob().Done());
    EXPECT_EQ(TBackgroundJob().Wait(), nullptr);
}

TEST(BackgroundJob, ItRunsAtTheNiceValueGiven)
{
    int nice = -100;
    TBackgroundJob job([&](const std::stop_token &) { nice = ::getpriority(PRIO_PROCESS, 0); }, {}, 10);
    job.Wait();
    EXPECT_EQ(nice, std::max(10, ::getpriority(PRIO_PROCESS, 0)));
}

// A held job works only once released, or once its longest hold has passed,
// at the priority of the thread that started it; stopped while held, it
// never works and tells nothing.
TEST(BackgroundJob, AHeldJobWorksOnceReleasedOrAfterItsLongestHold)
{
    using namespace std::chrono_literals;
    std::atomic<bool> worked = false;
    int nice = -100;
    const auto work = [&](const std::stop_token &) {
        nice = ::getpriority(PRIO_PROCESS, 0);
        worked = true;
    };
    TBackgroundJob released(work, {}, TBackgroundJob::THold{24h});
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(worked);
    EXPECT_FALSE(released.Done());
    released.Release();
    EXPECT_EQ(released.Wait(), nullptr);
    EXPECT_TRUE(worked);
    EXPECT_EQ(nice, ::getpriority(PRIO_PROCESS, 0));

    worked = false;
    TBackgroundJob unreleased(work, {}, TBackgroundJob::THold{20ms});
    unreleased.Wait();
    EXPECT_TRUE(worked);

    worked = false;
    bool told = false;
    {
        TBackgroundJob stopped(
            work, [&told](const std::exception_ptr &) { told = true; }, TBackgroundJob::THold{24h});
    }
    EXPECT_FALSE(worked);
    EXPECT_FALSE(told);
}

// Every part once, whichever thread takes it; the lowest part's failure is
// rethrown once all parts are done.
TEST(InParts, EveryPartRunsOnceAndTheLowestFailureIsRethrown)
{
    for (const size_t threads : {1, 2, 5}) {
        std::mutex lock;
        std::multiset<size_t> ran;
        std::set<std::thread::id> seen;
        const auto work = [&](size_t part) {
            const std::lock_guard hold(lock);
            ran.insert(part);
            seen.insert(std::this_thread::get_id());
        };
        InParts(40, threads, work);
        EXPECT_EQ(ran.size(), 40u);
        for (size_t part = 0; part < 40; ++part)
            EXPECT_EQ(ran.count(part), 1u) << part;
        EXPECT_LE(seen.size(), threads);
        if (threads == 1) {
            EXPECT_EQ(seen, std::set{std::this_thread::get_id()});
        }

        ran.clear();
        try {
            InParts(8, threads, [&](size_t part) {
                work(part);
                if (part == 5 || part == 2)
                    throw std::runtime_error("part " + std::to_string(part));
            });
            ADD_FAILURE() << "no failure came back";
        } catch (const std::runtime_error &failure) {
            EXPECT_STREQ(failure.what(), "part 2");
        }
        EXPECT_EQ(ran.size(), 8u) << "the parts after a failure still ran";
    }
}

}  // namespace
