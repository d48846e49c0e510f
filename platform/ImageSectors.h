// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sectors of a disc image's data track, read in place: 2048-byte
// sectors as an .iso holds them, or raw 2352-byte sectors as a CD's .bin
// holds them, from which the 2048 bytes of user data are carved out. No Qt.

#include "catalog/RegularFile.h"
#include "platform/SectorSource.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// How the sectors of a data track lie in its file, from the file's start.
struct TSectorLayout {
    uint32_t SectorBytes = VolumeSectorBytes;  // 2048, or 2352 for raw sectors
    uint32_t DataOffset = 0;                   // of the user data in a sector: 16 in a raw MODE1 sector, 24 in MODE2
    uint8_t Mode = 1;                          // of raw sectors, as each sector's header says

    bool operator==(const TSectorLayout &) const = default;
};

inline constexpr TSectorLayout CookedSectors{VolumeSectorBytes, 0, 1};
inline constexpr TSectorLayout RawMode1Sectors{2352, 16, 1};
inline constexpr TSectorLayout RawMode2Sectors{2352, 24, 2};

// Where one track's sectors lie in its file: from FileOffset on, the sector
// there being the disc's sector FirstSector; at most Sectors of them (as
// many as the file holds when it holds fewer).
struct TTrackPlacement {
    uint64_t FileOffset = 0;
    uint64_t FirstSector = 0;
    uint64_t Sectors = UINT64_MAX;
};

// "MODE1/2048", "MODE1/2352" or "MODE2/2352": the layout as a cue sheet
// names it.
std::string SectorLayoutName(const TSectorLayout &layout);

// The image file of a data track opened for positioned reads, from any
// thread.
class TImageSectors : public TSectorSource {
public:
    // Opens the file as a regular file; throws TFileError.
    TImageSectors(const std::filesystem::path &file, const TSectorLayout &layout);
    // The sectors of one track of the file: sectors below the placement's
    // first cannot be read.
    TImageSectors(const std::filesystem::path &file, const TSectorLayout &layout, const TTrackPlacement &placement);

    const std::filesystem::path &File() const override { return file_.Path(); }
    const TSectorLayout &Layout() const { return layout_; }
    // The whole sectors the file holds (after the track's first).
    uint64_t SectorCount() const override { return placement_.FirstSector + sectorCount_; }
    const TTrackPlacement &Placement() const { return placement_; }
    // The volume of a track alone begins at its first sector.
    uint64_t VolumeStart() const override { return placement_.FirstSector; }

    // Reads `size` bytes of the volume (the user data of the sectors one
    // after the other) from `offset` on. Throws TFileError: Unreadable (with
    // errno, naming the image) when the image cannot be read, Broken when the
    // bytes lie past its end or a raw sector is not of the layout's mode,
    // naming `name` (the file of the disc being read).
    void Read(uint64_t offset, void *buffer, size_t size, const std::filesystem::path &name) const override;

private:
    TRegularFileSource file_;
    TSectorLayout layout_;
    TTrackPlacement placement_;
    uint64_t sectorCount_;  // of the track
};

// The layout of an image file, told from its data: an ISO 9660 volume
// descriptor at sector 16 in 2048-byte sectors, or a raw MODE1 or MODE2
// sector there (its sync pattern and header) holding one. Empty when neither
// is there. Throws TFileError when the file cannot be read.
std::optional<TSectorLayout> DetectSectorLayout(const std::filesystem::path &file);
