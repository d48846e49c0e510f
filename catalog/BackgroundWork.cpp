// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BackgroundWork.h"

#include <utility>

#include <sys/resource.h>
#include <unistd.h>

TBackgroundJob::TBackgroundJob(TWork work, TEnd end, int nice)
    : TBackgroundJob(std::move(work), std::move(end), nice, std::nullopt)
{
}

TBackgroundJob::TBackgroundJob(TWork work, TEnd end, THold hold)
    : TBackgroundJob(std::move(work), std::move(end), 0, hold)
{
}

TBackgroundJob::TBackgroundJob(TWork work, TEnd end, int nice, std::optional<THold> hold)
    : state_(std::make_shared<TState>())
{
    // The thread holds the state, not the job: a job moved from or being
    // destroyed leaves it whole until the thread ends.
    thread_ = std::jthread(
        [state = state_, work = std::move(work), end = std::move(end), nice, hold](const std::stop_token &stop) {
            if (nice != 0)
                ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice);
            bool stoppedWhileHeld = false;
            if (hold) {
                std::unique_lock lock(state->Mutex);
                state->HoldEnded.wait_for(lock, stop, hold->AtMost, [&state] { return state->Released; });
                stoppedWhileHeld = stop.stop_requested();
            }
            std::exception_ptr failure;
            try {
                if (!stoppedWhileHeld)
                    work(stop);
            } catch (...) {
                failure = std::current_exception();
            }
            state->Failure = failure;
            // Asked to stop, the work's end is nobody's to hear.
            if (end && !stop.stop_requested())
                end(failure);
            state->Done.store(true, std::memory_order_release);
        });
}

TBackgroundJob::~TBackgroundJob() = default;

TBackgroundJob &TBackgroundJob::operator=(TBackgroundJob &&other) noexcept
{
    // The job replaced stops and ends first, as one going out of scope does.
    thread_ = std::move(other.thread_);
    state_ = std::move(other.state_);
    return *this;
}

void TBackgroundJob::RequestStop()
{
    thread_.request_stop();
}

void TBackgroundJob::TState::Release()
{
    {
        const std::lock_guard lock(Mutex);
        Released = true;
    }
    HoldEnded.notify_all();
}

void TBackgroundJob::Release()
{
    if (state_)
        state_->Release();
}

std::function<void()> TBackgroundJob::Releaser() const
{
    return [state = std::weak_ptr<TState>(state_)] {
        if (const std::shared_ptr<TState> held = state.lock())
            held->Release();
    };
}

bool TBackgroundJob::Done() const
{
    return !state_ || state_->Done.load(std::memory_order_acquire);
}

std::exception_ptr TBackgroundJob::Wait()
{
    if (thread_.joinable())
        thread_.join();
    return state_ ? state_->Failure : nullptr;
}
