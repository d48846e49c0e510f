// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// make_image_descriptor_seed DIR: writes the seed corpus of
// fuzz_image_descriptor into DIR: the descriptors of a small disc as a
// CloneCD, an Alcohol, a Nero image of both versions and cdrdao tables of
// four kinds, each after its kind byte, as our writers and cdrdao's own
// syntax give them.
#include "fuzz/ImageDescriptorFixture.h"
#include "fuzz/SeedMain.h"

namespace fs = std::filesystem;

namespace {

// The fuzz target takes the first byte, modulo DescriptorKinds, as the kind and writes the rest to
// the descriptor file, so bytes must follow the kind byte unchanged.
void Seed(const fs::path &out, const std::string &name, TDescriptorKind kind, const std::vector<uint8_t> &bytes)
{
    std::vector<uint8_t> seed{static_cast<uint8_t>(kind)};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    WriteFileBytes(out / name, seed);
}

// The characters alone, with no terminating zero.
std::vector<uint8_t> Text(const std::string &text)
{
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char **argv)
{
    return WriteSeeds(argc, argv, "make_image_descriptor_seed", [](const fs::path &out) {
        const fs::path work = out / "work";
        // WriteSeeds has just removed out, so this makes it again as the parent of work, before
        // the first Seed writes there.
        fs::create_directories(work);
        const TWrittenTrack track = WriteDescriptorData(work);
        TWrittenTrack sound{1, false, 0, 0, 2352, std::vector<uint8_t>(75 * 2352, 0)};
        TWrittenTrack later = track;
        later.Session = 2;
        // The second session starts after the 75 sectors of sound and a gap of 11400: sector
        // 11475.
        later.FirstSector = 75 + 11400;
        WriteCloneCd(work / "one", {track});
        Seed(out, "clonecd", TDescriptorKind::CloneCd, FileBytes(work / "one.ccd"));
        WriteCloneCd(work / "two", {sound, later});
        Seed(out, "clonecd-extra", TDescriptorKind::CloneCd, FileBytes(work / "two.ccd"));
        WriteAlcohol(work / "one", {track});
        Seed(out, "alcohol", TDescriptorKind::Alcohol, FileBytes(work / "one.mds"));
        WriteAlcohol(work / "two", {sound, later});
        Seed(out, "alcohol-extra", TDescriptorKind::Alcohol, FileBytes(work / "two.mds"));
        TWrittenTrack pregap = track;
        pregap.Pregap = 150;
        // The image holds the pregap's sectors ahead of the track's own, so their number here must
        // equal Pregap.
        pregap.Bytes = PregapSectors(150, RawMode1Sectors, 0);
        pregap.Bytes.insert(pregap.Bytes.end(), track.Bytes.begin(), track.Bytes.end());
        WriteNero(work / "one.nrg", {pregap}, false);
        Seed(out, "nero", TDescriptorKind::Nero, FileBytes(work / "one.nrg"));
        WriteNero(work / "two.nrg", {pregap}, true);
        Seed(out, "nero5", TDescriptorKind::Nero, FileBytes(work / "two.nrg"));
        Seed(out, "toc-datafile", TDescriptorKind::Toc,
             Text("CD_ROM\n// Track 1\nTRACK MODE1\nDATAFILE \"disc.iso\"\n"));
        // The length is in minutes, seconds and frames, 75 frames to a second: 2 * 75 + 10 = 160
        // sectors from byte 0.
        Seed(out, "toc-raw", TDescriptorKind::Toc,
             Text("CD_ROM\nTRACK MODE1_RAW\nDATAFILE \"disc.bin\" #0 00:02:10\n"));
        Seed(out, "toc-mode2", TDescriptorKind::Toc,
             Text("CD_ROM_XA\nCD_TEXT { LANGUAGE_MAP { 0 : EN } }\nTRACK MODE2_RAW RW\nDATAFILE \"disc.bin\"\n"));
        // By the same count the silence is 75 sectors, the pregap 150 and the zeros 10.
        Seed(out, "toc-audio", TDescriptorKind::Toc,
             Text("CD_ROM\nTRACK AUDIO\nSILENCE 00:01:00\nTRACK MODE1\nPREGAP 00:02:00\nZERO 00:00:10\n"
                  "DATAFILE \"disc.iso\"\nSTART 00:00:05\n"));
        // work lies inside the corpus folder: left there, its data files would count as inputs
        // without a kind byte. When a step above throws, it stays until the next run clears out.
        fs::remove_all(work);
    });
}
