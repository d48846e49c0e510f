// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CHD images made by chdman from the demo disc's image and from cue sheets
// of raw sectors with audio tracks around the data: every codec gives the
// image's sectors, the tracks lie where the disc has them, the disc tool
// reads them as it reads the folder, and damage is a clear error.
#include "platform/CdEcc.h"
#include "platform/ChdSectors.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestChd.h"
#include "tests/support/TestImage.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path DemoDisc = SORVANTO_DEMO_DISC;
const fs::path DemoImage = SORVANTO_DEMO_IMAGE;

std::vector<uint8_t> VolumeBytes(const TSectorSource &source)
{
    std::vector<uint8_t> bytes((source.SectorCount() - source.VolumeStart()) * VolumeSectorBytes);
    source.Read(source.VolumeStart() * VolumeSectorBytes, bytes.data(), bytes.size(), "volume");
    return bytes;
}

// Runs a program of Debian's; false when it fails.
bool RunCommand(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

class ChdTest : public ::testing::Test {
protected:
    // What `dump` prints of the demo disc's folder.
    static const std::string &FolderDump()
    {
        static const std::string dump = [] {
            TTempFolder scratch;
            return RunDiscTool({"dump", DemoDisc.string()}, scratch.Path()).Out;
        }();
        return dump;
    }
    void ExpectDumpOfFolder(const fs::path &image)
    {
        const TToolRun dump = RunDiscTool({"dump", image.string()}, dir_.Path());
        EXPECT_EQ(dump.Status, 0) << dump.Err;
        EXPECT_EQ(dump.Out, FolderDump());
    }
    // The demo image as raw sectors after a pregap of 150 sectors kept in
    // the file, between an audio track of 75 frames and one of 37 made by
    // sox, as a cue sheet with an INDEX 00.
    fs::path MixedCue(const fs::path &iso, const std::string &mode)
    {
        EXPECT_TRUE(RunCommand("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw " + (dir_ / "a1.bin").string()
                               + " synth 1 sine 440"));
        EXPECT_TRUE(RunCommand("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw " + (dir_ / "a3.bin").string()
                               + " synth 0.5 sine 660"));
        const TSectorLayout layout = mode == "MODE2/2352" ? RawMode2Sectors : RawMode1Sectors;
        WriteRawImage(iso, dir_ / "raw.bin", layout);
        std::vector<uint8_t> data(150 * 2352, 0);
        const std::vector<uint8_t> raw = FileBytes(dir_ / "raw.bin");
        data.insert(data.end(), raw.begin(), raw.end());
        WriteFileBytes(dir_ / "d2.bin", data);
        std::ofstream(dir_ / "mixed.cue") << "FILE \"a1.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                          << "FILE \"d2.bin\" BINARY\r\n  TRACK 02 " << mode
                                          << "\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:02:00\r\n"
                                          << "FILE \"a3.bin\" BINARY\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:00:00\r\n";
        return dir_ / "mixed.cue";
    }

    TTempFolder dir_;
};

TEST_F(ChdTest, EveryCodecGivesTheSectorsOfTheImage)
{
    const std::vector<uint8_t> iso = FileBytes(DemoImage);
    for (const char *codecs : {"none", "cdlz", "cdzl", "cdfl", "cdlz,cdzl,cdfl", "lzma", "zlib", "huff", "flac"}) {
        SCOPED_TRACE(codecs);
        const fs::path chd = dir_ / "demo.chd";
        MakeChd(DemoImage, chd, codecs);
        const TChdSectors sectors(chd);
        ASSERT_EQ(sectors.Tracks().size(), 1u);
        EXPECT_EQ(sectors.Tracks()[0].Type, "MODE1");
        EXPECT_EQ(sectors.VolumeStart(), 0u);
        EXPECT_EQ(sectors.SectorCount(), iso.size() / VolumeSectorBytes);
        EXPECT_TRUE(VolumeBytes(sectors) == iso);
        // Reads that begin and end inside sectors and hunks.
        std::mt19937 random(7);
        for (int i = 0; i < 50; ++i) {
            const size_t offset = random() % iso.size();
            const size_t size = std::min<size_t>(random() % 70000, iso.size() - offset);
            std::vector<uint8_t> bytes(size);
            sectors.Read(offset, bytes.data(), size, "part");
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), iso.begin() + static_cast<ptrdiff_t>(offset)));
        }
        ExpectDumpOfFolder(chd);
    }
}

TEST_F(ChdTest, TheDataTrackLiesWhereTheCueSheetPutsIt)
{
    for (const char *mode : {"MODE1/2352", "MODE2/2352"}) {
        SCOPED_TRACE(mode);
        const fs::path chd = dir_ / "mixed.chd";
        MakeChd(MixedCue(DemoImage, mode), chd, "cdlz,cdzl,cdfl");
        const TChdSectors sectors(chd);
        const std::vector<TChdTrack> &tracks = sectors.Tracks();
        ASSERT_EQ(tracks.size(), 3u);
        EXPECT_EQ(tracks[0].Type, "AUDIO");
        EXPECT_EQ(tracks[1].Type, std::string(mode).substr(0, 5) + "_RAW");
        EXPECT_EQ(tracks[1].Pregap, 150u);
        EXPECT_TRUE(tracks[1].PregapHeld);
        // 75 frames of audio padded to 76 in the CHD; on the disc the data
        // track's INDEX 01 follows them and the pregap.
        EXPECT_EQ(tracks[1].FirstFrame, 76u);
        EXPECT_EQ(tracks[1].Lba, 75u + 150u);
        EXPECT_EQ(tracks[2].Lba, tracks[1].Lba + tracks[1].Frames - 150);
        EXPECT_EQ(tracks[2].FirstFrame % 4, 0u);
        // The volume's addresses are the track's own.
        EXPECT_EQ(sectors.VolumeStart(), 0u);
        EXPECT_TRUE(VolumeBytes(sectors) == FileBytes(DemoImage));
        ExpectDumpOfFolder(chd);
    }
}

// Sectors with their error correction right have it left out by chdman and
// computed again when read: the hunks' checksums hold only when it comes
// back byte for byte.
TEST_F(ChdTest, ErrorCorrectionLeftOutIsComputedAgain)
{
    WriteRawImage(DemoImage, dir_ / "raw.bin", RawMode1Sectors);
    std::vector<uint8_t> raw = FileBytes(dir_ / "raw.bin");
    const size_t sectors = raw.size() / 2352;
    for (size_t i = 0; i < sectors; ++i)
        WriteCdEcc(raw.data() + i * 2352);
    WriteFileBytes(dir_ / "disc.bin", raw);
    WriteCueSheet(dir_ / "disc.cue", "disc.bin", "MODE1/2352");
    MakeChd(dir_ / "disc.cue", dir_ / "ecc.chd", "cdzl");
    // The same with one byte of each sector's parity wrong: chdman keeps
    // those whole.
    for (size_t i = 0; i < sectors; ++i)
        raw[i * 2352 + 2300] ^= 1;
    WriteFileBytes(dir_ / "disc.bin", raw);
    MakeChd(dir_ / "disc.cue", dir_ / "kept.chd", "cdzl");
    EXPECT_LT(fs::file_size(dir_ / "ecc.chd") + sectors * 200, fs::file_size(dir_ / "kept.chd"));

    for (const char *chd : {"ecc.chd", "kept.chd"}) {
        SCOPED_TRACE(chd);
        const TChdSectors read(dir_ / chd);
        EXPECT_EQ(read.Tracks()[0].Type, "MODE1_RAW");
        EXPECT_TRUE(VolumeBytes(read) == FileBytes(DemoImage));
    }
}

// A volume made to be read at its place on the disc (genisoimage -C, as a
// disc's second session is made) gives the disc's addresses in its records.
TEST_F(ChdTest, AVolumeOfDiscAddressesIsReadAtThem)
{
    const fs::path iso = dir_ / "placed.iso";
    ASSERT_TRUE(
        RunCommand("genisoimage -quiet -J -R -C 0,225 -o " + iso.string() + " " + DemoDisc.string() + " 2>/dev/null"));
    const fs::path chd = dir_ / "placed.chd";
    MakeChd(MixedCue(iso, "MODE1/2352"), chd, "cdlz,cdzl,cdfl");
    const TChdSectors sectors(chd);
    EXPECT_EQ(sectors.VolumeStart(), 225u);
    EXPECT_TRUE(VolumeBytes(sectors) == FileBytes(iso));
    ExpectDumpOfFolder(chd);
}

TEST_F(ChdTest, CheckFindAndAnyNameReadTheChd)
{
    const fs::path chd = dir_ / "DEMO.Chd";
    MakeChd(DemoImage, chd, "cdlz,cdzl,cdfl");
    const TToolRun check = RunDiscTool({"check", chd.string()}, dir_.Path());
    EXPECT_EQ(check.Status, 0) << check.Out << check.Err;
    EXPECT_EQ(check.Out, "checked 320 titles: no problems\n");
    // Told by its content, whatever it is called.
    fs::rename(chd, dir_ / "disc.img");
    ExpectDumpOfFolder(dir_ / "disc.img");
    const std::vector<std::string> search{"--keyword", "テニス", "--sort", "price"};
    const auto find = [&](const fs::path &disc) {
        std::vector<std::string> args{"find", disc.string()};
        args.insert(args.end(), search.begin(), search.end());
        return RunDiscTool(args, dir_.Path());
    };
    const TToolRun found = find(dir_ / "disc.img");
    EXPECT_EQ(found.Status, 0) << found.Err;
    EXPECT_FALSE(found.Out.empty());
    EXPECT_EQ(found.Out, find(DemoDisc).Out);
}

// Many threads read at once, as the pages and the media player do, through
// the one cache of hunks.
TEST_F(ChdTest, ThreadsReadAtOnce)
{
    const fs::path chd = dir_ / "demo.chd";
    MakeChd(DemoImage, chd, "cdlz");
    const std::vector<uint8_t> iso = FileBytes(DemoImage);
    const TChdSectors sectors(chd);
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            std::vector<uint8_t> bytes(40000);
            for (int i = 0; i < 200; ++i) {
                const size_t offset = random() % (iso.size() - bytes.size());
                sectors.Read(offset, bytes.data(), bytes.size(), "part");
                if (!std::equal(bytes.begin(), bytes.end(), iso.begin() + static_cast<ptrdiff_t>(offset)))
                    ++wrong;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// Damage is told as the image's (TFileError naming the CHD, or the file
// read when it lies in a hunk); nothing crashes or allocates much.
TEST_F(ChdTest, DamageIsAClearError)
{
    const fs::path good = dir_ / "good.chd";
    MakeChd(DemoImage, good, "cdlz,cdzl");
    const std::vector<uint8_t> bytes = FileBytes(good);
    const auto mapOffset = [&] {
        uint64_t at = 0;
        for (int i = 0; i < 8; ++i)
            at = at << 8 | bytes[40 + i];
        return static_cast<size_t>(at);
    }();
    struct TCase {
        const char *Label;
        std::function<void(std::vector<uint8_t> &)> Damage;
        const char *Said;  // in the error's text
    };
    const TCase cases[] = {
        {"cut in half", [](auto &b) { b.resize(b.size() / 2); }, "outside the file"},
        {"cut inside its map", [](auto &b) { b.resize(b.size() - 20); }, "past the end of the file"},
        {"cut inside its header", [](auto &b) { b.resize(60); }, "shorter than its header"},
        {"map checksum wrong", [&](auto &b) { b[mapOffset + 10] ^= 0x40; }, "checksum"},
        {"map longer than the file", [&](auto &b) { b[mapOffset] = 0x7F; }, "past the end of the file"},
        {"hunks of 2 GB", [](auto &b) { b[56] = 0x7F; }, "hunks of"},
        {"hunks of no whole unit", [](auto &b) { b[59] ^= 1; }, "whole number"},
        {"a trillion hunks", [](auto &b) { b[33] = 0x7F; }, "hunks"},
        {"an unknown codec", [](auto &b) { b[16] = 'x'; }, "codec \"xdlz\""},
        {"a parent", [](auto &b) { b[110] = 1; }, "parent"},
        {"version 3", [](auto &b) { b[15] = 3; }, "version 3"},
        {"metadata outside", [](auto &b) { b[49] = 0x7F; }, "metadata"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<uint8_t> damaged = bytes;
        c.Damage(damaged);
        WriteFileBytes(dir_ / "bad.chd", damaged);
        try {
            OpenDisc(dir_ / "bad.chd");
            ADD_FAILURE() << "opened";
        } catch (const TFileError &error) {
            EXPECT_EQ(error.Problem, TFileError::Broken);
            EXPECT_EQ(error.Path, dir_ / "bad.chd");
            EXPECT_NE(std::string(error.what()).find(c.Said), std::string::npos) << error.what();
        } catch (const TDiscImageError &error) {
            EXPECT_EQ(error.Problem, TDiscImageError::UnknownFormat);
            EXPECT_NE(std::string(error.what()).find(c.Said), std::string::npos) << error.what();
        }
    }

    // A byte of a hunk's compressed data: that hunk cannot be read.
    std::vector<uint8_t> damaged = bytes;
    damaged[bytes.size() - 5000] ^= 0x55;
    WriteFileBytes(dir_ / "bad.chd", damaged);
    const TChdSectors sectors(dir_ / "bad.chd");
    std::vector<uint8_t> volume(sectors.SectorCount() * VolumeSectorBytes);
    try {
        sectors.Read(0, volume.data(), volume.size(), "avi/01CM.AVI");
        ADD_FAILURE() << "read";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Broken);
        EXPECT_EQ(error.Path, "avi/01CM.AVI");
        EXPECT_NE(std::string(error.what()).find((dir_ / "bad.chd").string()), std::string::npos) << error.what();
    }
}

// Debian 12's chdman writes neither zstd codec: hunks compressed here with
// libzstd, as a CD's sectors and subcode apart (cdzs) and whole (zstd).
TEST_F(ChdTest, ZstdHunksAreRead)
{
    const auto zstd = [](const uint8_t *bytes, size_t size) {
        std::vector<uint8_t> packed(ZSTD_compressBound(size));
        packed.resize(ZSTD_compress(packed.data(), packed.size(), bytes, size, 3));
        return packed;
    };
    const TTestCompress whole = [&](const std::vector<uint8_t> &hunk) { return zstd(hunk.data(), hunk.size()); };
    const TTestCompress apart = [&](const std::vector<uint8_t> &hunk) {
        // The hunk's frames are alike: its sectors, then its subcode.
        std::vector<uint8_t> sectors, subcode;
        for (size_t at = 0; at < hunk.size(); at += ChdFrameBytes) {
            sectors.insert(sectors.end(), hunk.begin() + at, hunk.begin() + at + ChdSectorBytes);
            subcode.insert(subcode.end(), hunk.begin() + at + ChdSectorBytes, hunk.begin() + at + ChdFrameBytes);
        }
        const std::vector<uint8_t> a = zstd(sectors.data(), sectors.size()), b = zstd(subcode.data(), subcode.size());
        std::vector<uint8_t> packed{0, static_cast<uint8_t>(a.size() >> 8), static_cast<uint8_t>(a.size())};
        packed.insert(packed.end(), a.begin(), a.end());
        packed.insert(packed.end(), b.begin(), b.end());
        return packed;
    };
    for (const auto &[codec, compress] : {std::pair{"zstd", whole}, std::pair{"cdzs", apart}}) {
        SCOPED_TRACE(codec);
        WriteTestChd(dir_ / "zstd.chd", {{0}, {4}, {0}, {5, 2}}, codec, compress);
        const TChdSectors sectors(dir_ / "zstd.chd");
        std::vector<uint8_t> sector(VolumeSectorBytes);
        for (const auto &[at, fill] : std::vector<std::pair<int, uint8_t>>{{0, 0}, {9, 1}, {23, 2}, {24, 2}}) {
            sectors.Read(uint64_t(at) * VolumeSectorBytes, sector.data(), sector.size(), "x");
            EXPECT_EQ(sector, std::vector<uint8_t>(VolumeSectorBytes, fill)) << at;
        }
    }
}

// chdman's plain FLAC codec takes a hunk of CD audio for samples: they come
// back as the CHD keeps CD audio, big-endian.
TEST_F(ChdTest, FlacHunksAreTheAudioSamples)
{
    ASSERT_TRUE(RunCommand("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw " + (dir_ / "a.bin").string()
                           + " synth 1 sine 440 sine 660"));
    std::ofstream(dir_ / "a.cue") << "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    MakeChd(dir_ / "a.cue", dir_ / "a.chd", "flac");
    const std::vector<uint8_t> samples = FileBytes(dir_ / "a.bin");
    EXPECT_LT(fs::file_size(dir_ / "a.chd"), samples.size() * 3 / 4);
    const TChdFile chd(dir_ / "a.chd");
    const size_t framesPerHunk = chd.HunkBytes() / ChdFrameBytes;
    for (size_t frame = 0; frame < samples.size() / ChdSectorBytes; ++frame) {
        const auto hunk = chd.Hunk(static_cast<uint32_t>(frame / framesPerHunk), "audio");
        const uint8_t *kept = hunk->data() + frame % framesPerHunk * ChdFrameBytes;
        for (size_t i = 0; i < ChdSectorBytes; i += 2)
            ASSERT_TRUE(kept[i] == samples[frame * ChdSectorBytes + i + 1]
                        && kept[i + 1] == samples[frame * ChdSectorBytes + i])
                << frame << " " << i;
    }
    EXPECT_THROW(TChdSectors{dir_ / "a.chd"}, TDiscImageError);
}

// Copies of hunks are followed to the hunk copied; copies that lead round in
// a loop, or to no hunk, are damage.
TEST_F(ChdTest, CopiesOfHunksAreFollowedButNeverRoundALoop)
{
    const fs::path chd = dir_ / "copies.chd";
    WriteTestChd(chd, {{4}, {5, 0}, {4}, {5, 1}});
    const TChdSectors sectors(chd);
    std::vector<uint8_t> sector(VolumeSectorBytes);
    for (const auto &[at, fill] : std::vector<std::pair<int, uint8_t>>{{0, 0}, {8, 0}, {16, 2}, {24, 0}, {31, 0}}) {
        sectors.Read(uint64_t(at) * VolumeSectorBytes, sector.data(), sector.size(), "x");
        EXPECT_EQ(sector, std::vector<uint8_t>(VolumeSectorBytes, fill)) << at;
    }
    for (const std::vector<TTestHunk> &loop :
         {std::vector<TTestHunk>{{5, 1}, {5, 0}}, {{5, 0}}, {{4}, {5, 9}}, {{5, 1}, {5, 2}, {5, 3}, {5, 0}}}) {
        WriteTestChd(chd, loop);
        EXPECT_THROW(TChdSectors{chd}, TFileError);
    }
}

}  // namespace
