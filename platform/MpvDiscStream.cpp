// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MpvDiscStream.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

constexpr const char *Protocol = "sorvanto-disc";

// A play replaced before libmpv opened its file still opens it, to be
// stopped at once: the files of a few addresses before the last are kept.
constexpr uint64_t KeptAddresses = 4;

}  // namespace

// What the player's threads share with the program's: the files of the last
// addresses and the first failure since the last.
struct TMpvDiscStreams::TState {
    mutable std::mutex Lock;
    uint64_t Last = 0;  // the number of the last address
    std::map<uint64_t, std::shared_ptr<const TByteSource>> Files;
    std::exception_ptr Failure;

    // Keeps the exception being handled, unless a failure came first.
    void Fail()
    {
        std::exception_ptr failure = std::current_exception();
        const std::lock_guard lock(Lock);
        if (!Failure)
            Failure = std::move(failure);
    }
};

namespace {

// Runs a callback of libmpv's, which is C: an exception must not unwind
// into it. What the callback throws, whatever it is, is kept for the
// program's thread, and libmpv is given `failed`, its code for a failed
// call.
template <typename Result, typename Callback>
Result Keeping(TMpvDiscStreams::TState &state, Result failed, Callback &&callback) noexcept
{
    try {
        return callback();
    } catch (...) {
        state.Fail();
    }
    return failed;
}

// One opening of a file by libmpv, on its threads.
struct TStream {
    std::shared_ptr<const TByteSource> File;
    std::shared_ptr<TMpvDiscStreams::TState> State;
    uint64_t Position = 0;
};

int64_t Read(void *cookie, char *buffer, uint64_t size)
{
    auto &stream = *static_cast<TStream *>(cookie);
    return Keeping(*stream.State, int64_t{-1}, [&] {
        const size_t read = stream.File->ReadAt(stream.Position, buffer, static_cast<size_t>(size));
        stream.Position += read;
        return static_cast<int64_t>(read);
    });
}

int64_t Seek(void *cookie, int64_t offset)
{
    auto &stream = *static_cast<TStream *>(cookie);
    return Keeping(*stream.State, int64_t{MPV_ERROR_GENERIC}, [&] {
        if (offset < 0 || static_cast<uint64_t>(offset) > stream.File->Size())
            return int64_t{MPV_ERROR_GENERIC};
        stream.Position = static_cast<uint64_t>(offset);
        return offset;
    });
}

int64_t Size(void *cookie)
{
    auto &stream = *static_cast<TStream *>(cookie);
    return Keeping(*stream.State, int64_t{MPV_ERROR_UNSUPPORTED},
                   [&] { return static_cast<int64_t>(stream.File->Size()); });
}

void Close(void *cookie)
{
    delete static_cast<TStream *>(cookie);
}

// Opens "sorvanto-disc://N/NAME": the file of address N, while it is kept;
// MPV_ERROR_LOADING_FAILED for any other.
int OpenKept(const std::shared_ptr<TMpvDiscStreams::TState> &state, const char *uri, mpv_stream_cb_info *info)
{
    const std::string address = uri;
    const std::string prefix = std::string(Protocol) + "://";
    if (address.compare(0, prefix.size(), prefix) != 0)
        return MPV_ERROR_LOADING_FAILED;
    const std::string number = address.substr(prefix.size(), address.find('/', prefix.size()) - prefix.size());
    std::shared_ptr<const TByteSource> file;
    {
        const std::lock_guard lock(state->Lock);
        const auto kept = std::find_if(state->Files.begin(), state->Files.end(),
                                       [&](const auto &entry) { return std::to_string(entry.first) == number; });
        if (kept == state->Files.end())
            return MPV_ERROR_LOADING_FAILED;
        file = kept->second;
    }
    info->cookie = new TStream{std::move(file), state, 0};
    info->read_fn = Read;
    info->seek_fn = Seek;
    info->size_fn = Size;
    info->close_fn = Close;
    return 0;
}

int Open(void *userData, char *uri, mpv_stream_cb_info *info)
{
    auto &state = *static_cast<std::shared_ptr<TMpvDiscStreams::TState> *>(userData);
    return Keeping(*state, int{MPV_ERROR_LOADING_FAILED}, [&] { return OpenKept(state, uri, info); });
}

// A name libmpv reads as nothing but a name: letters, digits and a few signs.
std::string PlainName(const std::string &name)
{
    std::string plain = name.substr(name.find_last_of("/\\") + 1);
    std::replace_if(
        plain.begin(), plain.end(),
        [](char c) {
            return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.');
        },
        '_');
    return plain;
}

}  // namespace

TMpvDiscStreams::TMpvDiscStreams(mpv_handle *player) : state_(std::make_shared<TState>())
{
    // libmpv keeps the pointer it is given: it points at this object's
    // member, which lives as long as the player.
    const int status = mpv_stream_cb_add_ro(player, Protocol, &state_, Open);
    if (status < 0)
        throw std::runtime_error(std::string("the media player does not take the disc's files: ")
                                 + mpv_error_string(status));
}

TMpvDiscStreams::~TMpvDiscStreams() = default;

std::string TMpvDiscStreams::Address(std::shared_ptr<const TByteSource> file, const std::string &name)
{
    const std::lock_guard lock(state_->Lock);
    state_->Files.emplace(++state_->Last, std::move(file));
    if (state_->Files.size() > KeptAddresses)
        state_->Files.erase(state_->Files.begin());
    state_->Failure = nullptr;
    return std::string(Protocol) + "://" + std::to_string(state_->Last) + "/" + PlainName(name);
}

std::optional<TFileError> TMpvDiscStreams::ReadFailure() const
{
    std::exception_ptr failure;
    {
        const std::lock_guard lock(state_->Lock);
        failure = state_->Failure;
    }
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const TFileError &error) {
        return error;
    }
}
