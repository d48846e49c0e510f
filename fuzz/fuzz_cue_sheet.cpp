// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Cue sheets of any bytes, in a folder beside a data track in three files
// (raw, audio, raw with subchannel) and a secret outside it, linked to from
// inside: reading one ends with its data track or an error, never a crash
// or a hang, and the track found always lies inside the sheet's folder.
#include "platform/CueSheet.h"
#include "platform/Disc.h"
#include "platform/DiscFiles.h"
#include "platform/OpenDisc.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The sheet's folder, below a folder that holds the secret.
fs::path MakeFolder()
{
    char pattern[] = "/tmp/sorvanto-fuzz-cue-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "disc");
    std::ofstream(root / "secret.bin") << std::string(40 * 2048, 's');
    std::ofstream(root / "disc" / "disc.bin") << std::string(40 * 2352, 'b');
    std::ofstream(root / "disc" / "Track 2.bin") << std::string(20 * 2352, 'a');
    std::ofstream(root / "disc" / "sub.img") << std::string(30 * 2448, 'c');
    fs::create_symlink(root / "secret.bin", root / "disc" / "link.bin");
    static const fs::path removed = root;
    std::atexit([] { fs::remove_all(removed); });
    return root / "disc";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const fs::path folder = MakeFolder();
    const fs::path sheet = folder / "disc.cue";
    std::ofstream(sheet, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    LooksLikeCueSheet(std::string(reinterpret_cast<const char *>(data), size));
    try {
        const TCueDataTrack track = ReadCueSheet(sheet);
        if (!LiesWithin(track.File, folder))
            __builtin_trap();
        OpenDisc(sheet);
    } catch (const TFileError &) {
    } catch (const TDiscImageError &) {
    }
    return 0;
}
