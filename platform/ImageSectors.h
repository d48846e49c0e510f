// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sectors of a disc image's data track, read in place: 2048-byte
// sectors as an .iso holds them, or raw 2352-byte sectors as a CD's .bin
// holds them (2448 with the subchannel after each), from which the 2048
// bytes of user data are carved out. The track may lie anywhere in its
// file and anywhere on the disc. No Qt.

#include "catalog/RegularFile.h"
#include "platform/SectorSource.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// How the sectors of a data track lie in its file, from the file's start.
struct TSectorLayout {
    uint32_t SectorBytes = VolumeSectorBytes;  // 2048, or 2352 for raw sectors, 2448 with their subchannel
    uint32_t DataOffset = 0;                   // of the user data in a sector: 16 in a raw MODE1 sector, 24 in MODE2
    uint8_t Mode = 1;                          // of raw sectors, as each sector's header says

    bool operator==(const TSectorLayout &) const = default;
};

inline constexpr TSectorLayout CookedSectors{VolumeSectorBytes, 0, 1};
inline constexpr TSectorLayout RawMode1Sectors{2352, 16, 1};
inline constexpr TSectorLayout RawMode2Sectors{2352, 24, 2};
inline constexpr TSectorLayout RawMode1SubchannelSectors{2448, 16, 1};
inline constexpr TSectorLayout RawMode2SubchannelSectors{2448, 24, 2};
// Every layout read, as DetectSectorLayout tries them.
inline constexpr TSectorLayout SectorLayouts[] = {CookedSectors, RawMode1Sectors, RawMode2Sectors,
                                                  RawMode1SubchannelSectors, RawMode2SubchannelSectors};

// Where a data track lies: from a byte of its file on, as sectors of the
// disc from a sector number on.
struct TTrackPlace {
    uint64_t FileOffset = 0;          // of the track's first sector in its file
    uint64_t FirstSector = 0;         // the number the disc gives that sector
    std::optional<uint64_t> Sectors;  // the track's length; else up to the file's end
};

// "MODE1/2048", "MODE1/2352", "MODE2/2448", ...: the layout as a cue sheet
// names it.
std::string SectorLayoutName(const TSectorLayout &layout);

// The image file of a data track opened for positioned reads, from any
// thread.
class TImageSectors : public TSectorSource {
public:
    // Opens the file as a regular file; throws TFileError.
    TImageSectors(const std::filesystem::path &file, const TSectorLayout &layout, const TTrackPlace &place = {});

    const std::filesystem::path &File() const override { return file_.Path(); }
    const TSectorLayout &Layout() const { return layout_; }
    // Up to the end of the track: the whole sectors the file holds of it.
    uint64_t SectorCount() const override { return place_.FirstSector + sectorCount_; }
    // The track's first sector: its volume begins there.
    uint64_t VolumeStart() const override { return place_.FirstSector; }
    const TTrackPlace &Place() const { return place_; }

    // Reads `size` bytes of the volume (the user data of the sectors one
    // after the other) from `offset` on. Throws TFileError: Unreadable (with
    // errno, naming the image) when the image cannot be read, Broken when the
    // bytes lie outside the track or a raw sector is not of the layout's
    // mode, naming `name` (the file of the disc being read).
    void Read(uint64_t offset, void *buffer, size_t size, const std::filesystem::path &name) const override;

private:
    TRegularFileSource file_;
    TSectorLayout layout_;
    TTrackPlace place_;
    uint64_t sectorCount_;  // of the track
};

// The layout of a data track beginning at `fileOffset` of its file, told
// from its data: an ISO 9660 volume descriptor at its sector 16 in 2048-byte
// sectors, or a raw MODE1 or MODE2 sector there (its sync pattern and
// header, 2352 or 2448 bytes a sector) holding one. Empty when none is
// there. Throws TFileError when the file cannot be read.
std::optional<TSectorLayout> DetectSectorLayout(const std::filesystem::path &file, uint64_t fileOffset = 0);
