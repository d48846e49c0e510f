// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanto-make-image-kinds DISC OUTDIR: the disc folder as an image of each
// kind a descriptor places (CloneCD, Alcohol, Nero, cdrdao), as CD-Extra
// discs whose volume is the second session's, as that session kept alone,
// and as a pure UDF image; bench/check-kinds-vs-folder times `check` of
// each beside the folder's. Runs genisoimage, sox, mkudffs and udfclient.
#include "tests/support/TestImage.h"
#include "tests/support/TrackImages.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sorvanto-make-image-kinds DISC OUTDIR\n");
        return 2;
    }
    const fs::path disc = fs::absolute(argv[1]), out = argv[2];
    try {
        fs::create_directories(out);
        const std::string quoted = "'" + disc.string() + "'";
        const auto at = [&](const std::string &name) { return "'" + (out / name).string() + "'"; };
        constexpr uint64_t Sound = 675, Second = Sound + 11400;
        RunTool("genisoimage -quiet -J -R -o " + at("disc.iso") + " " + quoted);
        RunTool("genisoimage -quiet -J -R -C 0," + std::to_string(Second) + " -o " + at("session2.iso") + " " + quoted);
        RunTool("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw " + at("sound.raw") + " synth 9 sine 440");
        const TWrittenTrack track{1, true, 0, 0, 2352, RawSectors(FileBytes(out / "disc.iso"), RawMode1Sectors, 0)};
        const TWrittenTrack sound{1, false, 0, 0, 2352, FileBytes(out / "sound.raw")};
        TWrittenTrack later{2, true, Second, 150, 2352, PregapSectors(150, RawMode1Sectors, Second)};
        const TSectorBytes sectors = RawSectors(FileBytes(out / "session2.iso"), RawMode1Sectors, Second);
        later.Bytes.insert(later.Bytes.end(), sectors.begin(), sectors.end());
        WriteCloneCd(out / "clonecd", {sound, later});
        WriteAlcohol(out / "alcohol", {track});
        WriteNero(out / "nero.nrg", {sound, later}, true);
        WriteFileBytes(out / "disc.bin", track.Bytes);
        std::ofstream(out / "cdrdao.toc") << "CD_ROM\n\nTRACK MODE1_RAW\nDATAFILE \"disc.bin\"\n";
        WriteUdfImage(disc, out / "udf.img");
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sorvanto-make-image-kinds: %s\n", error.what());
        return 1;
    }
    return 0;
}
