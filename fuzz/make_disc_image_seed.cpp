// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// make_disc_image_seed DIR: writes the seed corpus of fuzz_disc_image into
// DIR: a small disc as ISO 9660 images of plain, Joliet and Rock Ridge
// names, as raw MODE1 and MODE2 sectors (also with their subchannel), as a
// Nero image, as an empty UDF volume from mkudffs, and as the tools people
// use write it: genisoimage (Joliet, Rock Ridge with a name long enough for a
// continuation area, a bootable Joliet CD, an enhanced descriptor) and
// xorriso.
#include "fuzz/SeedMain.h"
#include "tests/support/TestImage.h"
#include "tests/support/TrackImages.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    return WriteSeeds(argc, argv, "make_disc_image_seed", [](const fs::path &out) {
        const fs::path disc = out / "disc";
        fs::create_directories(disc / "bmp/PACK");
        fs::create_directories(disc / "bmp/DIR");
        fs::create_directories(disc / "avi");
        std::ofstream(disc / "DBFile", std::ios::binary) << std::string(1508, 'A');
        std::ofstream(disc / "bmp/T001.BMP", std::ios::binary) << std::string(3000, 'B');
        std::ofstream(disc / "bmp/PACK/C1F.JPG", std::ios::binary) << "cover";
        std::ofstream(disc / "avi/01CM.AVI", std::ios::binary) << "RIFF movie";
        std::ofstream(disc / "avi" / (std::string(180, 'L') + ".AVI"), std::ios::binary) << "long";
        std::ofstream(disc / "boot.img", std::ios::binary) << std::string(2048, '\0');
        WriteTestImage(disc, out / "plain.iso", {1, false, false, 0});
        WriteTestImage(disc, out / "joliet.iso", {1, true, false, 0});
        WriteTestImage(disc, out / "rockridge.iso", {2, false, true, 0});
        WriteRawImage(out / "plain.iso", out / "mode1.bin", RawMode1Sectors);
        WriteRawImage(out / "joliet.iso", out / "mode2.bin", RawMode2Sectors);
        WriteRawImage(out / "plain.iso", out / "mode1-subchannel.img", RawMode1SubchannelSectors);
        const std::pair<const char *, std::vector<std::string>> tools[] = {
            {"genisoimage-joliet.iso", {"genisoimage", "-quiet", "-J"}},
            {"genisoimage-rockridge.iso", {"genisoimage", "-quiet", "-R"}},
            {"genisoimage-bootable-joliet.iso", {"genisoimage", "-quiet", "-J", "-b", "boot.img", "-no-emul-boot"}},
            {"genisoimage-level4.iso", {"genisoimage", "-quiet", "-iso-level", "4"}},
            {"xorriso-rockridge-joliet.iso", {"xorriso", "-as", "mkisofs", "-quiet", "-R", "-J"}},
        };
        for (auto [name, command] : tools) {
            command.insert(command.end(), {"-o", (out / name).string(), disc.string()});
            RunImageTool(command);
        }
        TWrittenTrack nero{1, true, 0, 150, 2352, PregapSectors(150, RawMode1Sectors, 0)};
        const TSectorBytes sectors = RawSectors(FileBytes(out / "rockridge.iso"), RawMode1Sectors, 0);
        nero.Bytes.insert(nero.Bytes.end(), sectors.begin(), sectors.end());
        WriteNero(out / "disc.nrg", {nero}, true);
        std::ofstream(out / "udf.img").close();
        fs::resize_file(out / "udf.img", 300 * 1024);
        RunTool("mkudffs -b 2048 '" + (out / "udf.img").string() + "'");
        fs::remove_all(disc);
    });
}
