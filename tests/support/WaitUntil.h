// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Waiting in GUI tests for what the event loop delivers (timers, player
// events), polling rather than sleeping so that a test ends as soon as it can.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

// Spins the event loop until done() holds; false when the timeout passed.
inline bool WaitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Spins the event loop for a while.
inline void Spin(std::chrono::milliseconds time)
{
    WaitUntil([] { return false; }, time);
}
