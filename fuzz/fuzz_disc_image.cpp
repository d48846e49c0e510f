// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Disc images of any bytes: opening one, looking names up in both folders and
// reading the catalog and every file found ends with a disc or an error,
// never a crash, a hang or memory beyond the image's size.
#include "fuzz/MemoryFile.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A file of an image never holds more than the image, unless the image is
// compressed: a CHD's files are read by fuzz_chd, whose inputs are bounded
// by what they decompress to.
void ReadWhole(const TByteSource &file, size_t imageSize, bool compressed)
{
    if (compressed)
        return;
    if (file.Size() > imageSize || ReadWholeSource(file).size() > imageSize)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string &path = MemoryFileOf("disc-image", data, size);
    const bool compressed = size >= 8 && std::memcmp(data, "MComprHD", 8) == 0;
    try {
        const std::shared_ptr<const TDisc> disc = OpenDisc(path);
        try {
            ReadWhole(*disc->OpenCatalog(), size, compressed);
        } catch (const TFileError &) {
        }
        for (const TDiscFolder folder : {TDiscFolder::Bitmaps, TDiscFolder::Media})
            for (const char *name : {"T001.BMP", "t001.bmp", "PACK\\C1F.JPG", "01CM.AVI", "DIR", "..\\DBFile"}) {
                try {
                    const TDiscFile file = disc->Open(folder, name);
                    if ((file.State == TDiscFileState::Found) != (file.Source != nullptr))
                        __builtin_trap();
                    if (file.Source)
                        ReadWhole(*file.Source, size, compressed);
                } catch (const TFileError &) {
                }
            }
    } catch (const TFileError &) {
    } catch (const TDiscImageError &) {
    }
    return 0;
}
