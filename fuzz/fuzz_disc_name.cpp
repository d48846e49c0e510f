// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Disc name resolution on arbitrary names: whatever it finds lies inside the
// folder it was asked for.
#include "platform/DiscFiles.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A disc with a file and a sub-folder in each folder, a secret beside the
// folders and a link that points out of bmp/.
fs::path MakeDisc()
{
    char pattern[] = "/tmp/sorvanto-fuzz-disc-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    for (const char *folder : {"bmp", "avi"}) {
        fs::create_directories(root / folder / "Sub");
        std::ofstream(root / folder / "A.bmp") << "a";
        std::ofstream(root / folder / "Sub" / "b.avi") << "b";
    }
    std::ofstream(root / "DBFile") << "secret";
    fs::create_symlink(root / "DBFile", root / "bmp" / "link");
    static const fs::path removed = root;
    std::atexit([] { fs::remove_all(removed); });
    return root;
}

bool Inside(const fs::path &file, const fs::path &folder)
{
    const fs::path relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fs::path disc = MakeDisc();
    const std::string name(reinterpret_cast<const char *>(data), size);
    for (TDiscFolder folder : {TDiscFolder::Bitmaps, TDiscFolder::Media}) {
        const auto found = ResolveDiscFile(disc, folder, name);
        if (found && (!Inside(*found, disc / DiscFolderName(folder)) || !fs::is_regular_file(*found)))
            __builtin_trap();
        if (found && LeavesDiscFolder(name))
            __builtin_trap();
    }
    return 0;
}
