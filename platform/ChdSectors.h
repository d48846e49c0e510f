// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data track of a CD kept in a CHD file, as the sectors of its volume:
// the tracks come from the CD metadata chdman writes (CHT2, or the older
// CHTR), each a run of frames of the CHD padded to a multiple of four; the
// user data of each sector is carved out of its frame. No Qt.

#include "platform/ChdFile.h"
#include "platform/SectorSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A track as the CHD's metadata describes it.
struct TChdTrack {
    std::string Type;         // MODE1, MODE1_RAW, MODE2_RAW, AUDIO, ...
    uint32_t Frames = 0;      // in the CHD, its pregap's among them when the CHD holds them
    uint32_t Pregap = 0;      // frames before its INDEX 01
    bool PregapHeld = false;  // the pregap's frames are in the CHD
    uint32_t Postgap = 0;     // frames after it, not in the CHD
    uint64_t FirstFrame = 0;  // its first frame in the CHD
    uint64_t Lba = 0;         // the disc's address of its INDEX 01
};

// The tracks of a CD's metadata, in order. Throws TFileError (Broken) or
// TDiscImageError (UnknownFormat: no CD in the CHD).
std::vector<TChdTrack> ReadChdTracks(const TChdFile &chd);

class TChdSectors : public TSectorSource {
public:
    // Opens the CHD and finds its first data track. Throws TFileError or
    // TDiscImageError (UnknownFormat: no CD; NoDataTrack; UnsupportedMode).
    explicit TChdSectors(const std::filesystem::path &file);

    const std::filesystem::path &File() const override { return chd_.File(); }
    // Sectors are numbered as the volume in the track numbers them: from
    // the track's start, or from the disc's when the volume's own records
    // give the disc's addresses (a track after others made to be read at
    // its place on the disc).
    uint64_t SectorCount() const override { return first_ + sectors_; }
    uint64_t VolumeStart() const override { return first_; }
    void Read(uint64_t offset, void *buffer, size_t size, const std::filesystem::path &name) const override;

    const std::vector<TChdTrack> &Tracks() const { return tracks_; }

private:
    // Copies the user data of the track's sectors from `sector` on (counted
    // from the track's start).
    void ReadTrack(uint64_t sector, uint32_t within, uint8_t *out, size_t size,
                   const std::filesystem::path &name) const;

    TChdFile chd_;
    std::vector<TChdTrack> tracks_;
    uint64_t firstFrame_ = 0;  // of the data track's INDEX 01, in the CHD
    uint64_t sectors_ = 0;     // the data track's, from its INDEX 01
    uint32_t dataOffset_ = 0;  // of the user data in a frame
    uint8_t mode_ = 0;         // of a raw sector, as its header says; 0 for sectors kept without header
    uint64_t first_ = 0;       // the number of the track's first sector
};
