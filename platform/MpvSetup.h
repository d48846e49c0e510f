// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The libmpv player as the program sets it up, shared by the media player
// and the disc check. No Qt.

#include <utility>
#include <vector>

struct mpv_handle;

using TMpvOptions = std::vector<std::pair<const char *, const char *>>;

// Creates and initialises a player: frames for the program to render (no
// window of its own), no configuration files, nothing read beyond the file
// itself, decoders bounded to the pixels a picture may have, the sound
// outputs probed without writing to standard error, and libmpv's own
// messages from warnings up delivered as events. `extra` options come last
// and win. Throws std::runtime_error when libmpv cannot start.
mpv_handle *CreateMpvPlayer(bool nullAudio, const TMpvOptions &extra = {});

// True when the message of libmpv's log comes from probing the sound
// outputs (its module prefix is "ao" or "ao/...").
bool IsSoundOutputMessage(const char *prefix);
