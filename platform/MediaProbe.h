// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Plays media files as the program would, to find those it cannot show:
// the program's player set-up, without window or sound, as fast as the
// files decode. No Qt.

#include "catalog/ByteSource.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TMpvDiscStreams;
struct mpv_handle;

class TMediaProbe {
public:
    // Throws std::runtime_error when libmpv cannot start.
    TMediaProbe();
    ~TMediaProbe();
    TMediaProbe(const TMediaProbe &) = delete;
    TMediaProbe &operator=(const TMediaProbe &) = delete;

    // Plays the file of the disc (named `name` there) through to its end,
    // for at most `limit`. Empty when it played whole; otherwise why not, in
    // English: libmpv cannot play it, a decoder or demuxer reported damage,
    // a frame has more pixels than a picture may, it ends before the length
    // its header declares, it could not be read, or it did not finish in
    // time.
    std::optional<std::string> Play(std::shared_ptr<const TByteSource> file, const std::string &name,
                                    std::chrono::milliseconds limit);

private:
    mpv_handle *handle_;
    std::unique_ptr<TMpvDiscStreams> streams_;  // outlives the player, which reads through it
};
