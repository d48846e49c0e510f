// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data track of a later session kept alone: `genisoimage -C last,next`
// writes a volume whose records number its sectors as the disc does, from
// the session's first sector `next` on (12075 after nine seconds of sound on
// a CD-Extra disc), while its file begins with that sector. A drive shows
// such a disc with those numbers; the volume is read so here, its start
// told by the root folder's own record. No Qt.

#include "platform/ImageSectors.h"

#include <filesystem>
#include <memory>

// The volume at most this many sectors after its descriptors holds its root
// folder's sector; further ones are not searched.
constexpr uint64_t MaxRootSearchSectors = 1024;

// The sectors of the data track in `file`, numbered from where its volume
// says: as placed (from 0 for a file holding its track alone), or, when the
// root folder lies outside the track as placed, from the sector the root
// folder's "." record names minus the sector of the track that holds it.
// Throws TFileError when the file cannot be read.
std::shared_ptr<const TImageSectors> SessionVolume(const std::filesystem::path &file, const TSectorLayout &layout,
                                                   const TTrackPlace &place = {});
