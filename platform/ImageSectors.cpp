// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageSectors.h"

#include <cdio/iso9660.h>
#include <cdio/sector.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

// The layouts in the header are written with plain numbers; these checks stop the build if one of
// them disagrees with libcdio's sector sizes. The two data offsets are sync pattern plus header,
// 12 + 4 = 16, and for MODE2 the subheader's 8 bytes more, 24.
static_assert(VolumeSectorBytes == ISO_BLOCKSIZE && VolumeSectorBytes == CDIO_CD_FRAMESIZE);
static_assert(RawMode1Sectors.SectorBytes == CDIO_CD_FRAMESIZE_RAW);
static_assert(RawMode1Sectors.DataOffset == CDIO_CD_SYNC_SIZE + CDIO_CD_HEADER_SIZE);
static_assert(RawMode2Sectors.DataOffset == CDIO_CD_SYNC_SIZE + CDIO_CD_HEADER_SIZE + CDIO_CD_SUBHEADER_SIZE);

namespace {

// Raw sectors are read this many at a time, the user data carved out of
// each: about 75 KiB, a few system calls for a picture.
constexpr uint64_t RawSectorsPerRead = 32;

// The byte of a raw sector's header that names its mode.
constexpr size_t ModeByte = CDIO_CD_SYNC_SIZE + CDIO_CD_HEADER_SIZE - 1;

bool HasSyncPattern(const unsigned char *sector)
{
    return std::memcmp(sector, CDIO_SECTOR_SYNC_HEADER, CDIO_CD_SYNC_SIZE) == 0;
}

// True when the 2048 bytes of user data begin an ISO 9660 volume descriptor.
bool IsVolumeDescriptor(const unsigned char *data)
{
    // The descriptor's first byte is its type, so the identifier is compared from the second; a
    // descriptor of any type passes.
    return std::memcmp(data + 1, ISO_STANDARD_ID, std::strlen(ISO_STANDARD_ID)) == 0;
}

}  // namespace

std::string SectorLayoutName(const TSectorLayout &layout)
{
    return "MODE" + std::to_string(layout.Mode) + "/" + std::to_string(layout.SectorBytes);
}

TImageSectors::TImageSectors(const fs::path &file, const TSectorLayout &layout) : TImageSectors(file, layout, {}) {}

// file_ is declared before sectorCount_ and so is open when its size is asked for. The division
// drops a partial sector at the end: 5000 bytes of 2352-byte sectors count as 2. The comparison
// with FileOffset keeps the unsigned subtraction from wrapping when the track would begin at or
// past the file's end.
TImageSectors::TImageSectors(const fs::path &file, const TSectorLayout &layout, const TTrackPlacement &placement)
    : file_(file), layout_(layout), placement_(placement),
      sectorCount_(std::min(placement.Sectors, file_.Size() > placement.FileOffset
                                                   ? (file_.Size() - placement.FileOffset) / layout.SectorBytes
                                                   : 0))
{
}

// Offsets count 2048-byte sectors from the disc's sector 0, not from the track's first. When this
// throws, the buffer may already hold the sectors copied before the failure.
void TImageSectors::Read(uint64_t offset, void *buffer, size_t size, const fs::path &name) const
{
    auto *out = static_cast<unsigned char *>(buffer);
    const uint64_t end = offset + size;
    const uint64_t start = placement_.FirstSector * VolumeSectorBytes;
    // A sum that wrapped past 64 bits shows as an end below its offset.
    if (end < offset || end > SectorCount() * VolumeSectorBytes)
        throw TFileError(TFileError::Broken, name,
                         "its data lies past the end of the disc image " + File().string() + " ("
                             + std::to_string(SectorCount()) + " sectors)");
    if (offset < start)
        throw TFileError(TFileError::Broken, name,
                         "its data lies before the track of the disc image " + File().string() + " (sector "
                             + std::to_string(placement_.FirstSector) + " on)");
    // From here on both bounds are relative to the track, as positions in its file are.
    offset -= start;
    const uint64_t trackEnd = end - start;
    if (layout_.SectorBytes == VolumeSectorBytes) {
        if (file_.ReadAt(placement_.FileOffset + offset, out, size) != size)
            throw TFileError(TFileError::Broken, name, "the disc image " + File().string() + " ends before its data");
        return;
    }
    std::vector<unsigned char> raw;
    uint64_t at = offset;
    while (at < trackEnd) {
        const uint64_t first = at / VolumeSectorBytes;
        // The last byte wanted decides, not the end: a trackEnd of 4096 gives sector 1, where 4096
        // / 2048 would read sector 2 needlessly.
        const uint64_t last = (trackEnd - 1) / VolumeSectorBytes;
        const uint64_t count = std::min(last - first + 1, RawSectorsPerRead);
        raw.resize(count * layout_.SectorBytes);
        if (file_.ReadAt(placement_.FileOffset + first * layout_.SectorBytes, raw.data(), raw.size()) != raw.size())
            throw TFileError(TFileError::Broken, name, "the disc image " + File().string() + " ends before its data");
        for (uint64_t i = 0; i < count && at < trackEnd; ++i) {
            const unsigned char *sector = raw.data() + i * layout_.SectorBytes;
            if (!HasSyncPattern(sector) || sector[ModeByte] != layout_.Mode)
                throw TFileError(TFileError::Broken, name,
                                 "sector " + std::to_string(placement_.FirstSector + first + i) + " of the disc image "
                                     + File().string() + " is no MODE" + std::to_string(layout_.Mode) + " sector");
            // Only the first sector can be entered midway. For 100 bytes from 2000 on, 48 come
            // from sector 0 at byte 2000, then 52 from sector 1 at byte 0.
            const uint64_t within = at % VolumeSectorBytes;
            const size_t take = static_cast<size_t>(std::min<uint64_t>(VolumeSectorBytes - within, trackEnd - at));
            std::memcpy(out + (at - offset), sector + layout_.DataOffset + within, take);
            at += take;
        }
    }
}

std::optional<TSectorLayout> DetectSectorLayout(const fs::path &file)
{
    const TRegularFileSource image(file);
    unsigned char sector[CDIO_CD_FRAMESIZE_RAW];
    // A file too short for the sector gives a short read, which counts as no match rather than an
    // error.
    if (image.ReadAt(uint64_t{ISO_PVD_SECTOR} * VolumeSectorBytes, sector, VolumeSectorBytes) == VolumeSectorBytes
        && IsVolumeDescriptor(sector))
        return CookedSectors;
    // The sync pattern alone does not settle it: the mode byte picks the data offset at which the
    // descriptor must then be found.
    if (image.ReadAt(uint64_t{ISO_PVD_SECTOR} * CDIO_CD_FRAMESIZE_RAW, sector, sizeof sector) == sizeof sector
        && HasSyncPattern(sector))
        for (const TSectorLayout &raw : {RawMode1Sectors, RawMode2Sectors})
            if (sector[ModeByte] == raw.Mode && IsVolumeDescriptor(sector + raw.DataOffset))
                return raw;
    return std::nullopt;
}
