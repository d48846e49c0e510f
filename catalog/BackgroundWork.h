// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work beside the program's thread, in one form wherever it is done: a job
// on a thread of its own that can be asked to stop, keeps its failure and
// tells its end; and work split in parts, which the calling thread and a
// helper take part by part. No Qt: the program hands a job's end to its own
// thread with a queued call (platform/QueuedEnd).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

class TBackgroundJob {
public:
    // What the job does. It looks at the token between steps and returns,
    // or throws, once asked to stop.
    using TWork = std::function<void(const std::stop_token &stop)>;
    // Told on the job's thread when the work has ended without being asked
    // to stop: null, or the work's failure.
    using TEnd = std::function<void(const std::exception_ptr &failure)>;

    // No job: done, nothing to wait for.
    TBackgroundJob() = default;
    // Starts the work at once on a thread of its own, at the nice value
    // given (Linux keeps one per thread; the threads the work starts inherit
    // it).
    explicit TBackgroundJob(TWork work, TEnd end = {}, int nice = 0);
    // Held, the job's thread waits without using the processor until
    // Release(), a stop or the longest hold, then works at the nice value of
    // the thread that started it: what would slow a start down holds its
    // work back until the start is over, and then takes its share in full
    // (a thread cannot take back a priority it gave up, without privileges).
    // Stopped while held, it never works and tells no end.
    struct THold {
        std::chrono::milliseconds AtMost;
    };
    TBackgroundJob(TWork work, TEnd end, THold hold);
    // Asks the work to stop and waits for it: what the work reads must
    // outlive the job.
    ~TBackgroundJob();
    TBackgroundJob(TBackgroundJob &&) noexcept = default;
    TBackgroundJob &operator=(TBackgroundJob &&) noexcept;

    void RequestStop();
    // Ends the hold of a held job; nothing otherwise.
    void Release();
    // What ends the hold from anywhere, whenever: nothing once the job has
    // gone.
    std::function<void()> Releaser() const;
    // The work has ended (returned, thrown or stopped); what it wrote is
    // then seen by the thread that asks.
    bool Done() const;
    // Waits until the work has ended; its failure, or null (also when it
    // stopped). Called once the job was asked to stop, it still waits.
    std::exception_ptr Wait();

private:
    struct TState {
        std::atomic<bool> Done = false;
        std::exception_ptr Failure;
        std::mutex Mutex;
        std::condition_variable_any HoldEnded;
        bool Released = false;

        void Release();
    };
    TBackgroundJob(TWork work, TEnd end, int nice, std::optional<THold> hold);

    std::shared_ptr<TState> state_;
    std::jthread thread_;
};

// Runs work(part) for every part in [0, parts) on this thread and threads - 1
// more, each taking the next part no thread has taken: a thread that starts
// late, on a busy machine, takes fewer. Returns when every part is done. A
// part's failure is rethrown then, the lowest part's when several failed.
template <typename Work>
void InParts(size_t parts, size_t threads, const Work &work)
{
    std::atomic<size_t> next = 0;
    std::vector<std::exception_ptr> failures(parts);
    std::atomic<bool> failed = false;
    const auto take = [&] {
        for (size_t part = next++; part < parts; part = next++) {
            try {
                work(part);
            } catch (...) {
                failures[part] = std::current_exception();
                failed = true;
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (size_t k = 1; k < std::min(threads, parts); ++k)
            helpers.emplace_back(take);
        take();
    }
    if (failed)
        for (const std::exception_ptr &failure : failures)
            if (failure)
                std::rethrow_exception(failure);
}
