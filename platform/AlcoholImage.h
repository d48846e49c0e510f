// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An Alcohol image: the media descriptor (.mds, binary, "MEDIA DESCRIPTOR"
// first) that lists the sessions and their tracks with the byte where each
// track begins in the data file (.mdf, named in the descriptor, "*.mdf"
// meaning named like it). Sectors are 2048 bytes (a DVD), 2352 or 2448 (with
// the subchannel after each). No Qt.

#include "platform/TrackSectors.h"

#include <filesystem>
#include <vector>

// A descriptor of 99 tracks takes a few kilobytes; one of a DVD's disc
// structures a few more.
constexpr uintmax_t MaxAlcoholDescriptorBytes = 1024 * 1024;

// True when the bytes begin as a media descriptor does.
bool IsAlcoholDescriptor(const uint8_t *bytes, size_t size);

// The tracks of the image this descriptor describes. Throws TFileError (the
// files cannot be read) or TDiscImageError (no descriptor, blocks out of
// its bounds, a data file outside its folder).
std::vector<TImageTrack> ReadAlcoholImage(const std::filesystem::path &descriptor);
