// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionVolume.h"

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// Copies the eight bytes out first, since a field inside a sector buffer need not be aligned for a
// 64-bit read.
uint32_t Both32(const uint8_t *field)
{
    uint64_t both = 0;
    std::memcpy(&both, field, sizeof both);
    return from_733(both);
}

}  // namespace

std::shared_ptr<const TImageSectors> SessionVolume(const fs::path &file, const TSectorLayout &layout,
                                                   const TTrackPlace &place)
{
    auto asPlaced = std::make_shared<const TImageSectors>(file, layout, place);
    const uint64_t first = place.FirstSector;
    // SectorCount() counts from the disc's sector 0, so the sectors before the track are taken
    // off.
    const uint64_t count = asPlaced->SectorCount() - first;  // of the track
    // A track of 16 sectors or fewer ends before its descriptor.
    if (count <= ISO_PVD_SECTOR)
        return asPlaced;
    iso9660_pvd_t pvd{};
    try {
        asPlaced->Read((first + ISO_PVD_SECTOR) * VolumeSectorBytes, &pvd, sizeof pvd, file);
    } catch (const TFileError &error) {
        // Only damage falls back to the given placing; a file that cannot be read at all is the
        // caller's error.
        if (error.Problem != TFileError::Broken)
            throw;
        return asPlaced;  // the volume reader tells what is wrong
    }
    const uint32_t root = from_733(pvd.root_directory_record.extent);
    // A root inside the track means the numbering already fits.
    if (pvd.type != ISO_VD_PRIMARY || (root >= first && root < first + count))
        return asPlaced;
    // The root's first record, ".", names the root's own sector.
    uint8_t sector[VolumeSectorBytes];
    // At most sector 1040 of the track (16 + 1024) is looked at.
    const uint64_t last = std::min(count, uint64_t{ISO_PVD_SECTOR} + 1 + MaxRootSearchSectors);
    // at <= root keeps the unsigned root - at from wrapping below zero.
    for (uint64_t at = ISO_PVD_SECTOR + 1; at < last && at <= root; ++at) {
        try {
            asPlaced->Read((first + at) * VolumeSectorBytes, sector, sizeof sector, file);
        } catch (const TFileError &error) {
            if (error.Problem != TFileError::Broken)
                throw;
            // A damaged sector is passed over, as the root may lie in a later one.
            continue;
        }
        // A record (ECMA-119 9.1): its length, ..., flags, ..., the name's
        // length and the name, here the one byte 0.
        constexpr size_t NameLengthAt = offsetof(iso9660_dir_t, filename);
        // Every folder starts with a "." record, so the extent must match too. With root 12093
        // found at track sector 18, the track starts at 12093 - 18 = 12075.
        if (sector[0] >= NameLengthAt + 2 && sector[NameLengthAt] == 1 && sector[NameLengthAt + 1] == 0
            && (sector[offsetof(iso9660_dir_t, file_flags)] & ISO_DIRECTORY)
            && Both32(sector + offsetof(iso9660_dir_t, extent)) == root)
            return std::make_shared<const TImageSectors>(file, layout,
                                                         TTrackPlace{place.FileOffset, root - at, place.Sectors});
    }
    return asPlaced;
}
