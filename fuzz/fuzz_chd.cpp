// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CHD images of any bytes: opening one (its header, hunk map and tracks),
// reading its data track's first and last sectors through every codec, and
// opening it as a disc ends with sectors or an error, never a crash, a hang
// or memory beyond the bounds of a CHD.
#include "platform/ChdSectors.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The CHD lies in memory, as a file the reader opens by its path.
const std::string &ChdPath()
{
    static const std::string path = [] {
        const int fd = ::memfd_create("chd", 0);
        if (fd < 0)
            std::abort();
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

// A CHD's hunks may all be copies of one: reading every sector of one that
// claims millions would only repeat the same work.
constexpr uint64_t SectorsRead = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = ChdPath();
    const int fd = std::stoi(path.substr(path.rfind('/') + 1));
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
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
