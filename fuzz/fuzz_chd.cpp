// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CHD images of any bytes: opening one (its header, hunk map and tracks),
// reading its data track's first and last sectors through every codec, and
// opening it as a disc ends with sectors or an error, never a crash, a hang
// or memory beyond the bounds of a CHD.
#include "fuzz/MemoryFile.h"
#include "platform/ChdSectors.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A CHD's hunks may all be copies of one: reading every sector of one that
// claims millions would only repeat the same work.
constexpr uint64_t SectorsRead = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = MemoryFileOf("chd", data, size);
    try {
        const TChdSectors sectors(path);
        const uint64_t first = sectors.VolumeStart(), count = sectors.SectorCount() - first;
        std::vector<uint8_t> bytes(std::min(count, SectorsRead) * VolumeSectorBytes);
        for (const uint64_t at : {first, first + count - std::min(count, SectorsRead)})
            try {
                sectors.Read(at * VolumeSectorBytes, bytes.data(), bytes.size(), "sectors");
            } catch (const TFileError &) {
            }
    } catch (const TFileError &) {
    } catch (const TDiscImageError &) {
    }
    try {
        const std::shared_ptr<const TDisc> disc = OpenDisc(path);
        ReadWholeSource(*disc->OpenCatalog(), 64 * 1024 * 1024);
    } catch (const TFileError &) {
    } catch (const TDiscImageError &) {
    }
    return 0;
}
