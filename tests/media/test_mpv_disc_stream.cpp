// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "catalog/MemorySource.h"
#include "catalog/RegularFile.h"
#include "platform/MpvDiscStream.h"
#include "platform/MpvSetup.h"

#include <mpv/client.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// What a source throws that is no exception of the standard library.
struct TOddThrow {
    int Code;
};

// A file of a disc that throws what it is told to from one of its
// operations, noting the thread that called it.
class TThrowingSource : public TByteSource {
public:
    enum TWhere { InRead, InSize };
    using TThrow = std::function<void(const std::filesystem::path &path)>;

    TThrowingSource(TWhere where, TThrow fail) : where_(where), fail_(std::move(fail)) {}

    uint64_t Size() const override
    {
        if (where_ == InSize)
            Fail();
        return 1 << 20;
    }
    size_t ReadAt(uint64_t, void *, size_t) const override
    {
        if (where_ == InRead)
            Fail();
        return 0;
    }
    const std::filesystem::path &Path() const override { return path_; }

    mutable std::atomic<int> Throws{0};
    mutable std::atomic<bool> ThrewOnTestThread{false};

private:
    void Fail() const
    {
        ++Throws;
        if (std::this_thread::get_id() == testThread_)
            ThrewOnTestThread = true;
        fail_(path_);
    }

    TWhere where_;
    TThrow fail_;
    std::filesystem::path path_ = "avi/MOVIE.AVI";
    std::thread::id testThread_ = std::this_thread::get_id();
};

class MpvDiscStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = CreateMpvPlayer(true);
        streams = std::make_unique<TMpvDiscStreams>(handle);
    }
    // The streams outlive the player, which calls them until it is gone.
    void TearDown() override
    {
        mpv_terminate_destroy(handle);
        streams.reset();
    }

    // Has libmpv play the file to its end, an error of libmpv's or ours.
    bool Plays(std::shared_ptr<const TByteSource> file)
    {
        const std::string address = streams->Address(std::move(file), "MOVIE.AVI");
        const char *load[] = {"loadfile", address.c_str(), nullptr};
        if (mpv_command(handle, load) < 0)
            return false;
        for (int waits = 0; waits < 200; ++waits)
            if (mpv_wait_event(handle, 0.1)->event_id == MPV_EVENT_END_FILE)
                return true;
        return false;
    }

    mpv_handle *handle = nullptr;
    std::unique_ptr<TMpvDiscStreams> streams;
};

// Whatever a file of the disc throws on libmpv's threads is kept from
// libmpv: a read's TFileError is the read failure, anything else is thrown
// again on the program's thread when the failure is asked for. The next
// address starts without it, and the player goes on.
TEST_F(MpvDiscStreamTest, WhateverAFileThrowsOnLibmpvsThreadsIsKeptForTheProgramsThread)
{
    struct TCase {
        const char *Named;
        TThrowingSource::TWhere Where;
        TThrowingSource::TThrow Throw;
        std::function<void()> Check;  // of streams->ReadFailure()
    };
    const auto checkFileError = [this] {
        const std::optional<TFileError> failure = streams->ReadFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Problem, TFileError::Unreadable);
        EXPECT_EQ(failure->Error, ENODEV);
        EXPECT_EQ(failure->Path, "avi/MOVIE.AVI");
    };
    const TCase cases[] = {
        {"a read the disc refuses", TThrowingSource::InRead,
         [](const std::filesystem::path &path) {
             throw TFileError(TFileError::Unreadable, path, TFileKind::Regular, ENODEV);
         },
         checkFileError},
        {"a read out of memory", TThrowingSource::InRead, [](const std::filesystem::path &) { throw std::bad_alloc(); },
         [this] { EXPECT_THROW(streams->ReadFailure(), std::bad_alloc); }},
        {"a read that fails its own logic", TThrowingSource::InRead,
         [](const std::filesystem::path &) { throw std::logic_error("the block table is inconsistent"); },
         [this] {
             try {
                 streams->ReadFailure();
                 ADD_FAILURE() << "nothing thrown";
             } catch (const std::logic_error &error) {
                 EXPECT_STREQ(error.what(), "the block table is inconsistent");
             }
         }},
        {"a read throwing no standard exception", TThrowingSource::InRead,
         [](const std::filesystem::path &) { throw TOddThrow{7}; },
         [this] {
             try {
                 streams->ReadFailure();
                 ADD_FAILURE() << "nothing thrown";
             } catch (const TOddThrow &thrown) {
                 EXPECT_EQ(thrown.Code, 7);
             }
         }},
        {"a size the disc cannot tell", TThrowingSource::InSize,
         [](const std::filesystem::path &) { throw std::runtime_error("the size went away"); },
         [this] { EXPECT_THROW(streams->ReadFailure(), std::runtime_error); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Named);
        const auto file = std::make_shared<TThrowingSource>(c.Where, c.Throw);
        ASSERT_TRUE(Plays(file));
        EXPECT_GE(file->Throws, 1);
        EXPECT_FALSE(file->ThrewOnTestThread);
        c.Check();
        // Asked again, it tells the same.
        c.Check();

        // The next file starts afresh: bytes libmpv cannot play are its own
        // failure, no read's.
        ASSERT_TRUE(Plays(std::make_shared<TMemorySource>(std::string(4096, 'x'), "avi/TEXT.AVI")));
        EXPECT_FALSE(streams->ReadFailure().has_value());
    }
}

}  // namespace
