// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A background job's end queued to the program's thread, for a receiver
// that may be gone by then.

#include "platform/QueuedEnd.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// The end, failed or not, runs on the program's thread once its event loop
// gets to it, never on the job's.
TEST(QueuedEnd, TheEndArrivesOnTheProgramsThreadWithItsFailure)
{
    for (const bool fails : {false, true}) {
        QObject receiver;
        int calls = 0;
        std::thread::id toldOn;
        std::exception_ptr told;
        std::thread::id workedOn;
        TBackgroundJob job(
            [&](const std::stop_token &) {
                workedOn = std::this_thread::get_id();
                if (fails)
                    throw std::runtime_error("record 7: broken");
            },
            QueuedEnd(&receiver, [&](const std::exception_ptr &failure) {
                ++calls;
                toldOn = std::this_thread::get_id();
                told = failure;
            }));
        EXPECT_EQ(job.Wait() != nullptr, fails);
        EXPECT_EQ(calls, 0) << "told before the program's thread looked at its events";
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10000));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(toldOn, std::this_thread::get_id());
        EXPECT_NE(workedOn, toldOn);
        ASSERT_EQ(told != nullptr, fails);
        if (fails) {
            EXPECT_THROW(std::rethrow_exception(told), std::runtime_error);
        }
    }
}

// A receiver deleted while the job works, or after the job ended and before
// its end reached the program's thread, gets nothing.
TEST(QueuedEnd, AReceiverDeletedMeanwhileGetsNothing)
{
    for (const bool whileWorking : {true, false}) {
        auto receiver = std::make_unique<QObject>();
        bool told = false;
        std::promise<void> deleted;
        std::shared_future<void> receiverGone = deleted.get_future().share();
        TBackgroundJob job(
            [whileWorking, receiverGone](const std::stop_token &) {
                if (whileWorking)
                    receiverGone.wait();
            },
            QueuedEnd(receiver.get(), [&told](const std::exception_ptr &) { told = true; }));
        if (!whileWorking)
            job.Wait();  // its end is queued by now
        receiver.reset();
        deleted.set_value();
        job.Wait();
        // Another call queued after the end comes after it: once it has run,
        // the end would have.
        bool after = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&after] { after = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
        EXPECT_FALSE(told) << (whileWorking ? "deleted while working" : "deleted after the end");
    }
}

// Many jobs ending at once while their receivers go on the program's
// thread: each end reaches its receiver if it still exists, and no other.
TEST(QueuedEnd, ManyEndsRaceTheirReceiversDeletion)
{
    constexpr size_t Jobs = 64;
    std::vector<std::unique_ptr<QObject>> receivers;
    std::vector<int> told(Jobs, 0);
    std::vector<TBackgroundJob> jobs;
    for (size_t k = 0; k < Jobs; ++k) {
        receivers.push_back(std::make_unique<QObject>());
        jobs.emplace_back([](const std::stop_token &) { std::this_thread::yield(); },
                          QueuedEnd(receivers.back().get(), [&told, k](const std::exception_ptr &) { ++told[k]; }));
    }
    for (size_t k = 0; k < Jobs; k += 2)
        receivers[k].reset();
    for (TBackgroundJob &job : jobs)
        job.Wait();
    bool after = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&after] { after = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return after; }, 10000));
    for (size_t k = 0; k < Jobs; ++k)
        EXPECT_EQ(told[k], static_cast<int>(k % 2)) << k;
}

}  // namespace
