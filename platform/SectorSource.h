// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the sectors of a disc image's volume come from, whatever holds them:
// one file of plain or raw sectors, a track spread over several files, a
// compressed container. A disc image reads its volume through this alone, so
// a new kind of image is a new source. No Qt.

#include <cstdint>
#include <filesystem>

// The user data of every sector a volume is made of.
constexpr uint32_t VolumeSectorBytes = 2048;

class TSectorSource {
public:
    virtual ~TSectorSource() = default;

    // The file errors name when the sectors cannot be read: the file that
    // holds them, or the image the user opened.
    virtual const std::filesystem::path &File() const = 0;
    // Sectors are numbered as the disc numbers them (logical block
    // addresses, as a volume's own records give them): 0 up to
    // SectorCount() - 1 can be read.
    virtual uint64_t SectorCount() const = 0;
    // The sector where the volume begins; its descriptors lie 16 sectors
    // on. 0, or on a disc of several sessions the first sector of the last
    // session's data track, as a drive shows that disc.
    virtual uint64_t VolumeStart() const { return 0; }

    // Reads `size` bytes of user data (VolumeSectorBytes a sector, one
    // sector after the other) from byte `offset` on, from any thread.
    // Throws TFileError: Unreadable (with errno, naming the image) when the
    // image cannot be read, Broken naming `name` (the file of the disc being
    // read) when the bytes lie past the end or a sector is damaged.
    virtual void Read(uint64_t offset, void *buffer, size_t size, const std::filesystem::path &name) const = 0;
};
