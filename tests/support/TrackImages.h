// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CD images of the kinds no Debian program writes, written here from their
// formats around sectors made by the tools people use (an ISO 9660 volume
// from genisoimage, audio from sox): a CloneCD .ccd/.img/.sub, an Alcohol
// .mds/.mdf, a Nero .nrg (first version and "NER5", disc at once, the
// pregap kept in the file). Raw sectors carry their sync pattern, header
// and EDC (ECC left zero: no reader of these checks it).

#include "platform/ImageSectors.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using TSectorBytes = std::vector<uint8_t>;

// One track of an image to write: its sectors as they lie in the image
// file, from its pregap's first on.
struct TWrittenTrack {
    unsigned Session = 1;
    bool Data = true;
    uint64_t FirstSector = 0;  // its INDEX 01 on the disc
    uint64_t Pregap = 0;       // sectors before it that the file keeps
    uint32_t SectorBytes = 2352;
    TSectorBytes Bytes;  // pregap and track
};

// The 2048-byte sectors of `cooked` as raw sectors of the layout (2352, or
// 2448 with zero subchannel data), the first one being the disc's sector
// `firstSector`; cooked sectors are copied as they are.
TSectorBytes RawSectors(const TSectorBytes &cooked, const TSectorLayout &layout, uint64_t firstSector);
// `count` zero sectors of the layout before `firstSector`: a data track's
// pregap.
TSectorBytes PregapSectors(uint64_t count, const TSectorLayout &layout, uint64_t firstSector);

// The tracks one after the other in `stem`.img, with its .ccd and a .sub of
// zero subchannel data. A later session's sectors begin with its first
// track's pregap, as the reader expects.
void WriteCloneCd(const std::filesystem::path &stem, const std::vector<TWrittenTrack> &tracks);
// The tracks in `stem`.mdf, with its .mds naming it "*.mdf".
void WriteAlcohol(const std::filesystem::path &stem, const std::vector<TWrittenTrack> &tracks);
// The tracks, one cue and disc-at-once chunk per session, in `image`.
void WriteNero(const std::filesystem::path &image, const std::vector<TWrittenTrack> &tracks, bool secondVersion);

// A program the tests run, its output kept; throws when it fails.
void RunTool(const std::string &command);

// The folder (its files and folders, two levels deep) as a pure UDF image
// (UDF 2.01, as mkudffs makes it): mkudffs makes the empty volume, udfclient
// puts the files in, a run for each folder (it leaves files out of a run
// that writes a few megabytes). The image is 1 GiB, sparse: udfclient runs
// out of room for new entries in small ones.
void WriteUdfImage(const std::filesystem::path &folder, const std::filesystem::path &image);
