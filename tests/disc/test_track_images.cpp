// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The demo disc as the CD images collectors keep: CloneCD, Alcohol, Nero
// (both versions), cdrdao tables of contents of four kinds, CD-Extra discs
// whose volume is the second session's, and a pure UDF image; each opens,
// gives every file of the folder byte for byte, and dumps as the folder
// does.

#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImage.h"
#include "tests/support/ToolRun.h"
#include "tests/support/TrackImages.h"

#include <cdio/cdio.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A CD-Extra disc's first session: nine seconds of sound, 675 sectors;
// after its lead-out and the next lead-in the data track begins here.
constexpr uint64_t AudioSectors = 675;
constexpr uint64_t SecondSession = AudioSectors + 11400;

class TrackImages : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch_ = new TTempFolder;
        const fs::path demo = SORVANTO_DEMO_DISC;
        const fs::path at = scratch_->Path();
        RunTool("genisoimage -quiet -J -R -o '" + (at / "disc.iso").string() + "' '" + demo.string() + "'");
        RunTool("genisoimage -quiet -J -R -C 0," + std::to_string(SecondSession) + " -o '"
                + (at / "session2.iso").string() + "' '" + demo.string() + "'");
        RunTool("genisoimage -quiet -J -R -C 0," + std::to_string(AudioSectors + 150) + " -o '"
                + (at / "after-audio.iso").string() + "' '" + demo.string() + "'");
        RunTool("sox -n -r 44100 -c 2 -b 16 -e signed-integer -t raw '" + (at / "audio.raw").string()
                + "' synth 9 sine 440");
        RunTool("sox -r 44100 -c 2 -b 16 -e signed-integer -t raw '" + (at / "audio.raw").string() + "' '"
                + (at / "audio.wav").string() + "'");
    }
    static void TearDownTestSuite()
    {
        delete scratch_;
        scratch_ = nullptr;
    }
    static fs::path At(const std::string &name) { return scratch_->Path() / name; }

    static TWrittenTrack DataTrack(const std::string &iso, const TSectorLayout &layout, uint64_t first,
                                   unsigned session, uint64_t pregap)
    {
        TWrittenTrack track{session, true, first, pregap, layout.SectorBytes, PregapSectors(pregap, layout, first)};
        const TSectorBytes sectors = RawSectors(FileBytes(At(iso)), layout, first);
        track.Bytes.insert(track.Bytes.end(), sectors.begin(), sectors.end());
        return track;
    }
    static TWrittenTrack AudioTrack()
    {
        TWrittenTrack track{1, false, 0, 0, 2352, FileBytes(At("audio.raw"))};
        EXPECT_EQ(track.Bytes.size(), AudioSectors * 2352);
        return track;
    }

    // The disc in the image holds every file of the demo disc, and the tool
    // dumps its catalog as it dumps the folder's.
    static void ExpectTheDemoDisc(const fs::path &image)
    {
        SCOPED_TRACE(image.string());
        const fs::path demo = SORVANTO_DEMO_DISC;
        std::shared_ptr<const TDisc> disc;
        ASSERT_NO_THROW(disc = OpenDisc(image));
        EXPECT_EQ(ReadWholeSource(*disc->OpenCatalog()), FileBytes(demo / "DBFile"));
        size_t files = 0;
        for (const auto &[folder, name] :
             {std::pair{TDiscFolder::Bitmaps, "bmp"}, std::pair{TDiscFolder::Media, "avi"}})
            for (const fs::directory_entry &entry : fs::directory_iterator(demo / name)) {
                if (!entry.is_regular_file())
                    continue;
                const TDiscFile file = disc->Open(folder, entry.path().filename().string());
                ASSERT_EQ(file.State, TDiscFileState::Found) << entry.path();
                EXPECT_EQ(ReadWholeSource(*file.Source), FileBytes(entry.path())) << entry.path();
                ++files;
            }
        EXPECT_GT(files, 10u);
        // Names of another letter case are found; none leaves its folder.
        const TDiscFile lower = disc->Open(TDiscFolder::Media, "1cm.avi");
        ASSERT_EQ(lower.State, TDiscFileState::Found);
        EXPECT_EQ(ReadWholeSource(*lower.Source), FileBytes(demo / "avi/1CM.AVI"));
        EXPECT_EQ(disc->Open(TDiscFolder::Bitmaps, "series\\t08.bmp").State, TDiscFileState::Found);
        EXPECT_EQ(disc->Open(TDiscFolder::Bitmaps, "..\\DBFile").State, TDiscFileState::LeavesFolder);
        EXPECT_EQ(disc->Open(TDiscFolder::Bitmaps, "SERIES").State, TDiscFileState::NotRegular);
        const TToolRun folderDump = RunDiscTool({"dump", demo.string()}, scratch_->Path());
        const TToolRun imageDump = RunDiscTool({"dump", image.string()}, scratch_->Path());
        EXPECT_EQ(imageDump.Status, 0) << imageDump.Err;
        EXPECT_FALSE(imageDump.Out.empty());
        EXPECT_TRUE(imageDump.Out == folderDump.Out) << "the dumps differ";
    }

    // The disc check finds every picture and plays every movie of the image.
    static void ExpectACleanCheck(const fs::path &image)
    {
        const TToolRun check = RunDiscTool({"check", image.string()}, scratch_->Path());
        EXPECT_EQ(check.Status, 0) << image << ": " << check.Out << check.Err;
        EXPECT_NE(check.Out.find("no problems"), std::string::npos) << image;
    }

    static TTempFolder *scratch_;
};

TTempFolder *TrackImages::scratch_ = nullptr;

void WriteText(const fs::path &file, const std::string &text)
{
    std::ofstream(file, std::ios::binary) << text;
}

TEST_F(TrackImages, CloneCdOfOneSessionAndOfACdExtraDisc)
{
    WriteCloneCd(At("single"), {DataTrack("disc.iso", RawMode1Sectors, 0, 1, 0)});
    ExpectTheDemoDisc(At("single.ccd"));
    // bchunk, which reads the .img through a cue sheet, gives the volume back.
    WriteCueSheet(At("single.cue"), "single.img", "MODE1/2352");
    RunTool("cd '" + scratch_->Path().string() + "' && bchunk single.img single.cue back");
    EXPECT_EQ(FileBytes(At("back01.iso")), FileBytes(At("disc.iso")));

    WriteCloneCd(At("extra"), {AudioTrack(), DataTrack("session2.iso", RawMode2Sectors, SecondSession, 2, 150)});
    ExpectTheDemoDisc(At("extra.ccd"));
    // The letter case of the names does not matter.
    fs::rename(At("extra.ccd"), At("EXTRA.CCD"));
    fs::rename(At("extra.img"), At("EXTRA.IMG"));
    ExpectTheDemoDisc(At("EXTRA.CCD"));
    ExpectACleanCheck(At("EXTRA.CCD"));
}

TEST_F(TrackImages, AlcoholInRawSectorsWithAndWithoutSubchannel)
{
    WriteAlcohol(At("alcohol"), {DataTrack("disc.iso", RawMode1Sectors, 0, 1, 0)});
    ExpectTheDemoDisc(At("alcohol.mds"));
    // The data file chosen stands for its descriptor.
    ExpectTheDemoDisc(At("alcohol.mdf"));
    TSectorLayout withSubchannel = RawMode1Sectors;
    withSubchannel.SectorBytes = 2448;
    WriteAlcohol(At("subchannel"), {DataTrack("disc.iso", withSubchannel, 0, 1, 0)});
    ExpectTheDemoDisc(At("subchannel.mds"));
    ExpectACleanCheck(At("subchannel.mds"));
    WriteAlcohol(At("extra"), {AudioTrack(), DataTrack("session2.iso", RawMode1Sectors, SecondSession, 2, 150)});
    ExpectTheDemoDisc(At("extra.mds"));
    // A DVD of 2048-byte sectors whose volume is UDF alone: an empty one,
    // whose catalog is missing.
    RunTool("truncate -s 300K '" + At("dvd.iso").string() + "' && mkudffs -b 2048 '" + At("dvd.iso").string() + "'");
    WriteAlcohol(At("dvd"), {DataTrack("dvd.iso", CookedSectors, 0, 1, 0)});
    try {
        OpenDisc(At("dvd.mds"))->OpenCatalog();
        ADD_FAILURE() << "an empty UDF volume gave a catalog";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Missing) << error.what() << " (" << error.Problem << ")";
    }
}

TEST_F(TrackImages, NeroOfBothVersionsKeepsThePregapInTheFile)
{
    WriteNero(At("raw.nrg"), {DataTrack("disc.iso", RawMode1Sectors, 0, 1, 150)}, true);
    ExpectTheDemoDisc(At("raw.nrg"));
    WriteNero(At("cooked.nrg"), {DataTrack("disc.iso", CookedSectors, 0, 1, 150)}, false);
    ExpectTheDemoDisc(At("cooked.nrg"));
    // libcdio's Nero driver reads the same raw sectors where the chunks say
    // the track lies (it aborts the process on an image of two sessions,
    // and takes its own view of a track's mode, so only this).
    const TSectorBytes raw = RawSectors(FileBytes(At("disc.iso")), RawMode1Sectors, 0);
    CdIo_t *cdio = cdio_open_nrg(At("raw.nrg").c_str());
    ASSERT_NE(cdio, nullptr);
    TSectorBytes read(raw.size());
    EXPECT_EQ(cdio_read_audio_sectors(cdio, read.data(), 0, static_cast<uint32_t>(raw.size() / 2352)),
              DRIVER_OP_SUCCESS);
    EXPECT_TRUE(read == raw) << "libcdio reads other sectors";
    cdio_destroy(cdio);
    WriteNero(At("extra.nrg"), {AudioTrack(), DataTrack("session2.iso", RawMode1Sectors, SecondSession, 2, 150)}, true);
    ExpectTheDemoDisc(At("extra.nrg"));
    ExpectACleanCheck(At("extra.nrg"));
    TSectorLayout withSubchannel = RawMode2Sectors;
    withSubchannel.SectorBytes = 2448;
    WriteNero(At("subchannel.nrg"), {DataTrack("disc.iso", withSubchannel, 0, 1, 150)}, true);
    ExpectTheDemoDisc(At("subchannel.nrg"));
    // Told by its content whatever its name.
    fs::copy_file(At("raw.nrg"), At("raw.image"));
    EXPECT_EQ(ReadWholeSource(*OpenDisc(At("raw.image"))->OpenCatalog()),
              FileBytes(fs::path(SORVANTO_DEMO_DISC) / "DBFile"));
}

TEST_F(TrackImages, CdrdaoTablesAsCdrdaoWritesThem)
{
    WriteFileBytes(At("mode1raw.bin"), RawSectors(FileBytes(At("disc.iso")), RawMode1Sectors, 0));
    WriteFileBytes(At("mode2raw.bin"), RawSectors(FileBytes(At("disc.iso")), RawMode2Sectors, 0));
    WriteText(At("datafile.toc"), "CD_ROM\n\n// Track 1\nTRACK MODE1\nNO COPY\nDATAFILE \"disc.iso\" // length\n");
    WriteText(At("mode1raw.toc"), "CD_ROM\n\nTRACK MODE1_RAW\nDATAFILE \"mode1raw.bin\" #0\n");
    WriteText(At("mode2raw.toc"), "CD_ROM_XA\n\nTRACK MODE2_RAW\nDATAFILE \"mode2raw.bin\"\n");
    WriteText(At("audio-first.toc"), "CD_ROM\n\nTRACK AUDIO\nNO COPY\nNO PRE_EMPHASIS\nTWO_CHANNEL_AUDIO\n"
                                     "FILE \"audio.wav\" 0 00:09:00\n\nTRACK MODE1\nPREGAP 00:02:00\n"
                                     "DATAFILE \"after-audio.iso\"\n");
    TSectorLayout withSubchannel = RawMode1Sectors;
    withSubchannel.SectorBytes = 2448;
    WriteFileBytes(At("subchannel.bin"), RawSectors(FileBytes(At("disc.iso")), withSubchannel, 0));
    WriteText(At("subchannel.toc"), "CD_ROM\n\nTRACK MODE1_RAW RW_RAW\nDATAFILE \"subchannel.bin\"\n");
    for (const std::string toc : {"datafile", "mode1raw", "mode2raw", "audio-first", "subchannel"}) {
        ExpectTheDemoDisc(At(toc + ".toc"));
        // cdrdao itself reads each table as written.
        RunTool("cd '" + scratch_->Path().string() + "' && cdrdao show-toc " + toc + ".toc");
    }
    // Its toc2cue makes the cue sheet of the same disc (of one file only).
    RunTool("cd '" + scratch_->Path().string() + "' && toc2cue mode1raw.toc mode1raw.cue");
    ExpectTheDemoDisc(At("mode1raw.cue"));
    ExpectACleanCheck(At("audio-first.toc"));
}

TEST_F(TrackImages, ALaterSessionKeptAloneIsReadAsADriveNumbersIt)
{
    // genisoimage -C writes the second session's volume alone, and a cue
    // sheet of a CD-Extra disc keeps it beside the sound.
    ExpectTheDemoDisc(At("session2.iso"));
    ExpectACleanCheck(At("session2.iso"));
    WriteFileBytes(At("extra-data.bin"), RawSectors(FileBytes(At("session2.iso")), RawMode1Sectors, SecondSession));
    WriteText(At("extra.cue"), "REM SESSION 01\r\nFILE \"audio.raw\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 "
                               "00:00:00\r\nREM SESSION 02\r\nFILE \"extra-data.bin\" BINARY\r\n  TRACK 02 "
                               "MODE1/2352\r\n    INDEX 01 00:00:00\r\n");
    ExpectTheDemoDisc(At("extra.cue"));
}

TEST_F(TrackImages, APureUdfImageMadeByMkudffsAndUdfclient)
{
    WriteUdfImage(SORVANTO_DEMO_DISC, At("udf.img"));
    ExpectTheDemoDisc(At("udf.img"));
    ExpectACleanCheck(At("udf.img"));

    // bmp/'s entry in the root pointed at the root itself, as the root's
    // parent entry before it points: a folder inside itself is refused where
    // it is met, never walked round. mkudffs and udfclient write the
    // folders in the first megabytes of the image.
    std::fstream image(At("udf.img"), std::ios::binary | std::ios::in | std::ios::out);
    TSectorBytes bytes(16 << 20);
    image.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto identifier = [&](size_t at) {  // a file identifier descriptor's tag
        return bytes[at] == 1 && bytes[at + 1] == 1 && (bytes[at + 2] == 2 || bytes[at + 2] == 3) && bytes[at + 3] == 0;
    };
    std::optional<size_t> parent, folder;
    for (size_t at = 0; at + 64 <= bytes.size() && !folder; at += 4) {
        if (!identifier(at))
            continue;
        const size_t name = at + 38 + (bytes[at + 36] | bytes[at + 37] << 8);
        if (bytes[at + 18] & 0x08)
            parent = at;  // a folder's entries begin with its parent's
        else if (bytes[at + 19] == 4
                 && std::memcmp(&bytes[name],
                                "\x08"
                                "bmp",
                                4)
                        == 0)
            folder = at;
    }
    ASSERT_TRUE(parent && folder);
    image.clear();
    image.seekp(static_cast<std::streamoff>(*folder + 24));
    image.write(reinterpret_cast<const char *>(&bytes[*parent + 24]), 4);
    image.close();
    try {
        OpenDisc(At("udf.img"))->Open(TDiscFolder::Bitmaps, "T01.BMP");
        ADD_FAILURE() << "a folder inside itself was walked into";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Broken);
        EXPECT_NE(std::string(error.what()).find("inside itself"), std::string::npos) << error.what();
    }
}

TEST_F(TrackImages, DescriptorsThatSayNothingSoundAreRefusedByName)
{
    WriteText(At("outside.toc"), "CD_ROM\nTRACK MODE1\nDATAFILE \"../elsewhere/other.iso\"\n");
    WriteText(At("audio.toc"), "CD_DA\nTRACK AUDIO\nFILE \"audio.wav\" 0\n");
    WriteText(At("empty.ccd"), "[CloneCD]\nVersion=3\n");
    WriteText(At("garbage.nrg"), "not an image at all");
    WriteText(At("short.mds"), "MEDIA DESCRIPTOR");
    for (const char *name : {"outside.toc", "audio.toc", "empty.ccd", "garbage.nrg", "short.mds"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(OpenDisc(At(name)), TDiscImageError);
        const TToolRun dump = RunDiscTool({"dump", At(name).string()}, scratch_->Path());
        EXPECT_EQ(dump.Status, 2);
        EXPECT_TRUE(dump.Out.empty());
        EXPECT_NE(dump.Err.find(name), std::string::npos) << dump.Err;
    }
}

}  // namespace
