// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CloneCD image: the control file (.ccd, an INI text holding the disc's
// table of contents as the drive read it) beside the sectors (.img, raw
// 2352-byte sectors of every session one after the other: the first
// session's from sector 0, each later one's from its first track's pregap,
// 150 sectors before the track) and the subchannel data (.sub, not needed
// for the user data). No Qt.

#include "platform/TrackSectors.h"

#include <filesystem>
#include <vector>

// No control file is anywhere near this large.
constexpr uintmax_t MaxCloneCdControlBytes = 256 * 1024;

// True when the bytes begin as a control file does ("[CloneCD]").
bool IsCloneCdControl(const uint8_t *bytes, size_t size);

// The tracks of the image whose control file this is, in the .img beside
// it. Throws TFileError (the files cannot be read) or TDiscImageError (no
// control file, tracks out of order or past the .img's end).
std::vector<TImageTrack> ReadCloneCdImage(const std::filesystem::path &control);
