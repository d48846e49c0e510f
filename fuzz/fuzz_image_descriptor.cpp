// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptors of CD images of any bytes (a CloneCD .ccd, an Alcohol
// .mds, a Nero .nrg, a cdrdao .toc, told by the input's first byte) beside
// the data files they name: opening one and reading its catalog and files
// ends with a disc or an error, never a crash, a hang or memory beyond the
// files' size.
#include "fuzz/ImageDescriptorFixture.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path &Folder()
{
    static const fs::path folder = [] {
        char name[] = "/tmp/fuzz-image-descriptor-XXXXXX";
        if (!::mkdtemp(name))
            std::abort();
        WriteDescriptorData(name);
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(name);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const fs::path file = Folder() / DescriptorName(static_cast<TDescriptorKind>(data[0] % DescriptorKinds));
    WriteFileBytes(file, std::vector<uint8_t>(data + 1, data + size));
    // Nothing read is ever larger than the data files and the descriptor.
    const uint64_t limit = fs::file_size(Folder() / "disc.img") + size;
    try {
        const std::shared_ptr<const TDisc> disc = OpenDisc(file);
        try {
            if (ReadWholeSource(*disc->OpenCatalog()).size() > limit)
                __builtin_trap();
        } catch (const TFileError &) {
        }
        for (const TDiscFolder folder : {TDiscFolder::Bitmaps, TDiscFolder::Media})
            for (const char *name : {"T001.BMP", "t001.bmp", "01CM.AVI", "..\\DBFile"}) {
                try {
                    const TDiscFile found = disc->Open(folder, name);
                    if (found.Source && ReadWholeSource(*found.Source).size() > limit)
                        __builtin_trap();
                } catch (const TFileError &) {
                }
            }
    } catch (const TFileError &) {
    } catch (const TDiscImageError &) {
    }
    fs::remove(file);
    return 0;
}
