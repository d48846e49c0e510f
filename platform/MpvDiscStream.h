// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files of a disc played by libmpv where they lie, in a folder or inside a
// disc image: a protocol of our own, registered with libmpv's stream
// callbacks, reads them through their TByteSource, with seeking. Nothing is
// copied out. No Qt.

#include "catalog/ByteSource.h"
#include "catalog/RegularFile.h"

#include <memory>
#include <optional>
#include <string>

struct mpv_handle;

class TMpvDiscStreams {
public:
    // Registers the protocol with the player. The streams must outlive the
    // player: libmpv calls them on its own threads until it is destroyed.
    explicit TMpvDiscStreams(mpv_handle *player);
    ~TMpvDiscStreams();
    TMpvDiscStreams(const TMpvDiscStreams &) = delete;
    TMpvDiscStreams &operator=(const TMpvDiscStreams &) = delete;

    // The address the player loads the file by; name (the file's name on
    // the disc) only helps libmpv guess the format. The file is kept for the
    // next few addresses, and the read failure of the last is forgotten.
    std::string Address(std::shared_ptr<const TByteSource> file, const std::string &name);
    // The first failure of a read since the last Address: the file could not
    // be read while it was played (the disc went away, a damaged image).
    // Whatever else the streams met on libmpv's threads (out of memory, say)
    // was kept from libmpv, which knows no exceptions, and is thrown here.
    std::optional<TFileError> ReadFailure() const;

    struct TState;

private:
    std::shared_ptr<TState> state_;
};
