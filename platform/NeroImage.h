// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Nero image (.nrg): the tracks' sectors first, each data track with its
// pregap (the 150 sectors before track 1 too), then chunks that describe
// them, found through the file's last bytes: "NERO" and a 32-bit offset
// (the first version), or "NER5" and a 64-bit one. A session is a cue chunk
// (CUES, CUEX: each track's sector on the disc) and a disc-at-once chunk
// (DAOI, DAOX: where each track lies in the file). Images written track at
// once (ETNF, ETN2) are not read. No Qt.

#include "platform/TrackSectors.h"

#include <filesystem>
#include <vector>

// The chunks of 99 tracks take a few kilobytes.
constexpr uint64_t MaxNeroChunkBytes = 1024 * 1024;

// True when the file ends as an image does: its last bytes name the first
// chunk's offset, and a chunk of a known name begins there. Throws
// TFileError when the file cannot be read.
bool IsNeroImage(const TByteSource &file);

// The tracks of the image. Throws TFileError (the file cannot be read) or
// TDiscImageError (no image, chunks out of bounds, tracks outside the file,
// written track at once).
std::vector<TImageTrack> ReadNeroImage(const std::filesystem::path &image);
