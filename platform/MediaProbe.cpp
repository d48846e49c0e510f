// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MediaProbe.h"

#include "platform/Disc.h"
#include "platform/MpvDiscStream.h"
#include "platform/MpvSetup.h"
#include "platform/PictureDecoder.h"

#include <mpv/client.h>

#include <iterator>

namespace {

// Reply ids of the observed properties.
enum : uint64_t { DisplayWidth = 1, DisplayHeight, CodedWidth, CodedHeight, Position };

// Shifting single bytes gives the same value on hosts of either byte order. Each byte is widened
// first, because a plain byte promotes to int, where 0x80 << 24 would not fit. The bytes 40 9C 00
// 00 give 0x9C40, that is 40000. The caller makes sure that four bytes are there.
uint32_t LittleEndian32(const unsigned char *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The length in seconds an AVI's main header declares (frames times the
// frame time), or 0 when the file has no such header at its usual place.
double DeclaredAviLength(const std::vector<uint8_t> &start)
{
    // The furthest field read below ends at byte 51, so this check keeps all the reads inside the
    // vector.
    if (start.size() < 56)
        return 0;
    const unsigned char *header = start.data();
    if (std::string_view(reinterpret_cast<const char *>(header), 4) != "RIFF"
        || std::string_view(reinterpret_cast<const char *>(header + 8), 4) != "AVI "
        || std::string_view(reinterpret_cast<const char *>(header + 24), 4) != "avih")
        return 0;
    // The header holds the frame time in microseconds. With 40000 at byte 32 and 250 frames at
    // byte 48, the length is 0.04 * 250 = 10 s. Both steps are done in double, so large counts do
    // not wrap.
    const double frameTime = LittleEndian32(header + 32) / 1e6;
    return frameTime * LittleEndian32(header + 48);
}

std::string TooLarge(int64_t width, int64_t height)
{
    return "has frames of " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most "
           + std::to_string(MaxPicturePixels) + " are shown)";
}

// One decimal is kept, so 9.96 becomes "10.0 s". The buffer bounds the text: a longer one would be
// cut.
std::string Seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

}  // namespace

// The untimed options stop the video and the null sound output from keeping to the clock, and a
// still picture ends at once instead of being held.
TMediaProbe::TMediaProbe()
    : handle_(CreateMpvPlayer(/*nullAudio=*/true, {
                                                      {"vo", "null"},
                                                      {"untimed", "yes"},
                                                      {"ao-null-untimed", "yes"},
                                                      {"image-display-duration", "0"},
                                                  }))
{
    // The ids come back in Play as reply_userdata. The four sizes must keep consecutive ids,
    // because Play turns them into array indexes.
    mpv_observe_property(handle_, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, CodedWidth, "width", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, CodedHeight, "height", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, Position, "time-pos", MPV_FORMAT_DOUBLE);
    try {
        streams_ = std::make_unique<TMpvDiscStreams>(handle_);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the player is ended here.
        mpv_terminate_destroy(handle_);
        throw;
    }
}

TMediaProbe::~TMediaProbe()
{
    // Members are destroyed after this body, so streams_ still exists while the player shuts down.
    mpv_terminate_destroy(handle_);
}

std::optional<std::string> TMediaProbe::Play(std::shared_ptr<const TByteSource> file, const std::string &name,
                                             std::chrono::milliseconds limit)
{
    std::vector<uint8_t> start;
    try {
        // The same bytes serve twice: for the frame size now, and for the declared length once the
        // play has ended.
        start = ReadSourceStart(*file, FrameHeaderBytes);
    } catch (const TFileError &error) {
        return std::string("cannot be read: ") + error.what();
    }
    if (const auto size = ClaimedFrameSize(start); size && ExceedsPictureLimit(size->first, size->second))
        return TooLarge(size->first, size->second);
    // Files played before may still send their last events: this play's
    // begin with its start.
    const std::string address = streams_->Address(std::move(file), name);
    const char *load[] = {"loadfile", address.c_str(), nullptr};
    if (const int status = mpv_command(handle_, load); status < 0)
        return std::string("cannot be played: ") + mpv_error_string(status);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool started = false;
    int64_t size[4] = {};  // display width, height, coded width, height
    double reached = 0;
    std::optional<std::string> damage;
    const auto stop = [this] {
        const char *args[] = {"stop", nullptr};
        mpv_command(handle_, args);
    };
    while (true) {
        // The time left is worked out anew on each pass, so a steady flow of events cannot stretch
        // the limit. It must be positive below, as mpv_wait_event takes a negative timeout to mean
        // forever.
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            stop();
            return "was not played through within " + Seconds(std::chrono::duration<double>(limit).count());
        }
        const mpv_event &event = *mpv_wait_event(handle_, left);
        if (event.event_id == MPV_EVENT_START_FILE)
            started = true;
        if (!started)
            continue;
        if (event.event_id == MPV_EVENT_LOG_MESSAGE) {
            const auto &message = *static_cast<const mpv_event_log_message *>(event.data);
            // Smaller levels are more severe in libmpv, so this takes errors and fatal messages.
            // The first one is kept and the play goes on, since a failed read or play found at the
            // end takes precedence over it.
            if (!damage && message.log_level <= MPV_LOG_LEVEL_ERROR && !IsSoundOutputMessage(message.prefix)) {
                std::string text = message.text;
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                damage = "is damaged: " + std::string(message.prefix) + ": " + text;
            }
        } else if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto &property = *static_cast<const mpv_event_property *>(event.data);
            // The furthest position counts, so a later, smaller one or a property without a value
            // does not lower it.
            if (event.reply_userdata == Position && property.format == MPV_FORMAT_DOUBLE)
                reached = std::max(reached, *static_cast<const double *>(property.data));
            else if (event.reply_userdata >= DisplayWidth && event.reply_userdata <= CodedHeight)
                size[event.reply_userdata - DisplayWidth] =
                    property.format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(property.data) : 0;
            // Indexes 0 and 1 are the display size, 2 and 3 the coded one; CodedWidth, id 3, lands
            // in size[2]. Width and height arrive in separate events, so both pairs are checked
            // after each change.
            for (int i : {0, 2})
                if (ExceedsPictureLimit(size[i], size[i + 1])) {
                    stop();
                    return TooLarge(size[i], size[i + 1]);
                }
        } else if (event.event_id == MPV_EVENT_END_FILE) {
            const auto &end = *static_cast<const mpv_event_end_file *>(event.data);
            // Asked before the end reason, because a failed read can look like an ordinary end of
            // file.
            if (const auto failure = streams_->ReadFailure())
                return std::string("cannot be read: ") + failure->what();
            if (end.reason == MPV_END_FILE_REASON_ERROR)
                return std::string("cannot be played: ") + mpv_error_string(end.error);
            if (damage)
                return damage;
            // The last frame starts one frame time before the end.
            const double declared = DeclaredAviLength(start);
            // A tenth of the length plus 0.2 s is allowed for. With 10 s declared, reaching 8.8 s
            // is enough; below about 0.22 s declared the bound is negative and nothing is
            // reported.
            if (declared > 0 && reached < declared * 0.9 - 0.2)
                return "ends after " + Seconds(reached) + " of the " + Seconds(declared) + " its header declares";
            return std::nullopt;
        }
    }
}
