// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data tracks of a CD image whose descriptor (a CloneCD .ccd, an
// Alcohol .mds, a Nero .nrg, a cdrdao .toc) says where each track lies: in
// which file, from which byte, from which sector of the disc, in which
// layout. The volume is the last session's first data track, as a drive
// shows a disc of several sessions; its records may point into the data
// tracks of earlier sessions, which are read where they lie too. No Qt.

#include "platform/ImageSectors.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

// A track as an image's descriptor gives it.
struct TImageTrack {
    unsigned Session = 1;
    unsigned Number = 1;
    bool Data = true;  // else audio, which holds no volume
    std::filesystem::path File;
    TSectorLayout Layout;
    TTrackPlace Place;  // its INDEX 01 sector on, with the byte of the file that holds it
};

// A CD has at most 99 tracks, and a descriptor that lists more is no
// descriptor.
constexpr size_t MaxImageTracks = 99;

class TTrackSectors : public TSectorSource {
public:
    // Opens the file of each data track (as a regular file). `image` is the
    // descriptor, which errors name. Throws TFileError, or TDiscImageError
    // (NoDataTrack) when no track holds data.
    TTrackSectors(const std::filesystem::path &image, const std::vector<TImageTrack> &tracks);

    const std::filesystem::path &File() const override { return tracks_[volume_]->File(); }
    uint64_t SectorCount() const override { return sectorCount_; }
    uint64_t VolumeStart() const override { return tracks_[volume_]->Place().FirstSector; }
    void Read(uint64_t offset, void *buffer, size_t size, const std::filesystem::path &name) const override;

private:
    std::vector<std::unique_ptr<TImageSectors>> tracks_;  // the data tracks, by their first sector
    size_t volume_ = 0;                                   // of tracks_: the last session's first
    uint64_t sectorCount_ = 0;
};

// The layout of the raw sectors of `sectorBytes` (2352, or 2448 with
// subchannel data after each) that begin at byte `offset` of the file, told
// by the first one's sync pattern and mode: MODE1 or MODE2. Empty when the
// sector is neither. Throws TFileError when the file cannot be read.
std::optional<TSectorLayout> RawLayoutAt(const std::filesystem::path &file, uint64_t offset, uint32_t sectorBytes);

// "MM:SS:FF" of a CD (75 frames a second) as a number of sectors; empty when
// it is no such text.
std::optional<uint64_t> SectorsOfMsf(const std::string &text);

// The file beside a descriptor named like it with another extension
// (".img"), in lower or upper case, whichever is there (lower when neither).
std::filesystem::path FileBeside(const std::filesystem::path &descriptor, const std::string &extension);

// The descriptor's bytes, refused unread when larger than `maxBytes` (no
// such descriptor is that large). Throws TFileError, or TDiscImageError
// (UnknownFormat) naming `kind` ("a CloneCD control file").
std::vector<uint8_t> ReadDescriptor(const std::filesystem::path &descriptor, uintmax_t maxBytes,
                                    const std::string &kind);
