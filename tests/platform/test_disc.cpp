// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One disc, two kinds of storage: the same disc as a folder, as ISO 9660
// images of every level with and without Joliet and Rock Ridge names, as a
// .bin with its cue sheet in the three sector modes and as a .bin alone
// answers every lookup and read alike.

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImage.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each damage of the clean image's bytes makes its avi folder unreadable,
// told as damage, while bmp/ still reads.
template <typename Damages>
void ExpectTheMediaFolderBroken(const fs::path &iso, const std::vector<uint8_t> &clean, const Damages &damages)
{
    for (const auto &[label, damage] : damages) {
        SCOPED_TRACE(label);
        std::vector<uint8_t> bytes = clean;
        damage(bytes);
        WriteFileBytes(iso, bytes);
        const auto disc = OpenDisc(iso);
        try {
            disc->Open(TDiscFolder::Media, "01CM.AVI");
            ADD_FAILURE() << "the damaged folder was read";
        } catch (const TFileError &error) {
            EXPECT_EQ(error.Problem, TFileError::Broken);
        }
        EXPECT_EQ(disc->Open(TDiscFolder::Bitmaps, "T001.BMP").State, TDiscFileState::Found);
    }
}

// Bytes that differ at every offset of a few sectors, so that a read from a
// wrong place shows.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    // The factor 7 alone would repeat every 256 bytes and make all sectors alike. The slow term i
    // / 251 shifts each stretch: offset 0 gives the seed, offset 2048 gives the seed plus 8.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251 + seed);
    return bytes;
}

// Returns the bytes that were really delivered: the buffer is cut to the count ReadAt reports, so
// a read over the end gives a shorter vector and one beyond it an empty vector.
std::vector<uint8_t> Read(const TByteSource &source, uint64_t offset, size_t size)
{
    std::vector<uint8_t> bytes(size);
    bytes.resize(source.ReadAt(offset, bytes.data(), size));
    return bytes;
}

// Copies a part of the expected bytes. Nothing is checked here, so offset + size must not pass the
// end of the vector.
std::vector<uint8_t> Slice(const std::vector<uint8_t> &bytes, size_t offset, size_t size)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// A test's name made of its case's label: the letters and digits.
std::string TestName(const std::string &label)
{
    std::string name;
    for (const char c : label)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// The folder every disc of the table is made from.
class TSourceDisc {
public:
    // The byte vectors have initializers of their own, so they are filled before this body writes
    // them out. Each has another seed, so that one file read in place of another shows.
    TSourceDisc()
    {
        folder.Write("DBFile", Catalog);
        folder.Write("bmp/T001.BMP", Picture);
        folder.Write("bmp/PACK/C1F.JPG", Cover);
        // An empty folder with a name that could be a file's: a lookup must find it and still not
        // open it.
        fs::create_directories(folder / "bmp/DIRBMP");
        folder.Write("avi/01CM.AVI", Movie);
    }
    TTempFolder folder;
    // 4624 bytes: two full sectors of 2048 and 528 bytes of a third, so reads can cross a sector
    // boundary and end inside a sector.
    const std::vector<uint8_t> Catalog = Pattern(3 * 1508 + 100, 1);
    const std::vector<uint8_t> Picture = Pattern(5000, 2);
    const std::vector<uint8_t> Cover = Pattern(100, 3);
    // Exactly four sectors, which the test of level 3 splits into two sections of two.
    const std::vector<uint8_t> Movie = Pattern(4 * 2048, 4);
};

// One way to store the source disc. Make runs in SetUp of each test and not when the table is
// built, so every test gets a disc made anew in its own scratch folder.
struct TDiscCase {
    const char *Label;
    // Writes the disc below `scratch` from the source folder and returns
    // what to open.
    std::function<fs::path(const TSourceDisc &source, const fs::path &scratch)> Make;
    TDiscKind Kind;
};

// The name within scratch is fixed, so a second call with the same folder writes to the same path
// again.
fs::path Image(const TSourceDisc &source, const fs::path &scratch, const TIsoImageOptions &options)
{
    WriteTestImage(source.folder.Path(), scratch / "disc.iso", options);
    return scratch / "disc.iso";
}

// Makes a plain ISO image first and rewrites its sectors in the wanted layout. The sheet names the
// .bin without a folder, so both files must stay side by side. An audio track follows the data
// track, so the reader meets a sheet with more than one track.
fs::path CueImage(const TSourceDisc &source, const fs::path &scratch, const TSectorLayout &layout)
{
    WriteRawImage(Image(source, scratch, {}), scratch / "disc.bin", layout);
    WriteCueSheet(scratch / "disc.cue", "disc.bin", SectorLayoutName(layout),
                  "  TRACK 02 AUDIO\r\n    INDEX 00 00:10:00\r\n    INDEX 01 00:12:00\r\n");
    return scratch / "disc.cue";
}

// The makers of an ISO image of the options, and of a cue sheet with raw
// sectors of the layout.
std::function<fs::path(const TSourceDisc &, const fs::path &)> IsoImageOf(const TIsoImageOptions &options)
{
    return [options](const TSourceDisc &source, const fs::path &scratch) { return Image(source, scratch, options); };
}
std::function<fs::path(const TSourceDisc &, const fs::path &)> CueImageOf(const TSectorLayout &layout)
{
    return [layout](const TSourceDisc &source, const fs::path &scratch) { return CueImage(source, scratch, layout); };
}

const TDiscCase DiscCases[] = {
    {"folder", [](const TSourceDisc &source, const fs::path &) { return source.folder.Path(); }, TDiscKind::Folder},
    {"ISO level 1, Joliet", IsoImageOf({1, true, false, 0}), TDiscKind::Image},
    {"ISO level 1, plain names", IsoImageOf({1, false, false, 0}), TDiscKind::Image},
    {"ISO level 2", IsoImageOf({2, false, false, 0}), TDiscKind::Image},
    {"ISO level 3", IsoImageOf({3, false, false, 0}), TDiscKind::Image},
    {"ISO, Rock Ridge", IsoImageOf({2, false, true, 0}), TDiscKind::Image},
    {"ISO, Rock Ridge and Joliet", IsoImageOf({2, true, true, 0}), TDiscKind::Image},
    {"cue, MODE1/2048", CueImageOf(CookedSectors), TDiscKind::Image},
    {"cue, MODE1/2352", CueImageOf(RawMode1Sectors), TDiscKind::Image},
    {"cue, MODE2/2352", CueImageOf(RawMode2Sectors), TDiscKind::Image},
    {"raw MODE2 .bin alone",
     [](const auto &s, const auto &d) {
         WriteRawImage(Image(s, d, {}), d / "alone.bin", RawMode2Sectors);
         return d / "alone.bin";
     },
     TDiscKind::Image},
};

class DiscKinds : public ::testing::TestWithParam<TDiscCase> {
protected:
    void SetUp() override { disc = OpenDisc(GetParam().Make(source, scratch.Path())); }

    TSourceDisc source;
    TTempFolder scratch;
    // Declared last and so destroyed first, before the folders that hold the files it reads.
    std::shared_ptr<const TDisc> disc;
};

TEST_P(DiscKinds, TheCatalogIsReadWholeAndAtAnyOffset)
{
    EXPECT_EQ(disc->Kind(), GetParam().Kind);
    const auto catalog = disc->OpenCatalog();
    ASSERT_EQ(catalog->Size(), source.Catalog.size());
    EXPECT_EQ(ReadWholeSource(*catalog), source.Catalog);
    // Across the boundary of the first sector, and past the end.
    EXPECT_EQ(Read(*catalog, 2040, 20), Slice(source.Catalog, 2040, 20));
    // Of the 100 bytes asked for at offset 4619 five are left, and these five must come back; a
    // read that starts beyond the end gives none. Neither counts as an error.
    EXPECT_EQ(Read(*catalog, source.Catalog.size() - 5, 100), Slice(source.Catalog, source.Catalog.size() - 5, 5));
    EXPECT_TRUE(Read(*catalog, source.Catalog.size() + 10, 10).empty());
}

// One name to look up and the answer expected from every kind of disc. Bytes points to a member of
// TSourceDisc, not to data, so a row names its file without a source disc at hand; it is null
// where nothing may open.
struct TLookup {
    TDiscFolder Folder;
    const char *Name;
    TDiscFileState State;
    TFileKind Kind;
    const std::vector<uint8_t> TSourceDisc::*Bytes;  // when found
};

TEST_P(DiscKinds, NamesAreFoundInTheirFolderInAnyLetterCaseAndOnlyFilesOpen)
{
    // Both separators work below the folder, but a name is never sought in the other folder. The
    // last three rows are refused for their form: a step up, a leading separator and a drive
    // letter, even though the first two would lead to files that exist on the disc.
    const TLookup lookups[] = {
        {TDiscFolder::Bitmaps, "T001.BMP", TDiscFileState::Found, TFileKind::Regular, &TSourceDisc::Picture},
        {TDiscFolder::Bitmaps, "t001.bmp", TDiscFileState::Found, TFileKind::Regular, &TSourceDisc::Picture},
        {TDiscFolder::Bitmaps, "PACK\\C1F.JPG", TDiscFileState::Found, TFileKind::Regular, &TSourceDisc::Cover},
        {TDiscFolder::Bitmaps, "pack/c1f.jpg", TDiscFileState::Found, TFileKind::Regular, &TSourceDisc::Cover},
        {TDiscFolder::Media, "01cm.avi", TDiscFileState::Found, TFileKind::Regular, &TSourceDisc::Movie},
        {TDiscFolder::Bitmaps, "DIRBMP", TDiscFileState::NotRegular, TFileKind::Folder, nullptr},
        {TDiscFolder::Bitmaps, "NONE.BMP", TDiscFileState::Missing, TFileKind::Missing, nullptr},
        {TDiscFolder::Bitmaps, "01CM.AVI", TDiscFileState::Missing, TFileKind::Missing, nullptr},
        {TDiscFolder::Media, "T001.BMP", TDiscFileState::Missing, TFileKind::Missing, nullptr},
        {TDiscFolder::Media, "PACK\\C1F.JPG", TDiscFileState::Missing, TFileKind::Missing, nullptr},
        {TDiscFolder::Bitmaps, "", TDiscFileState::Missing, TFileKind::Missing, nullptr},
        {TDiscFolder::Bitmaps, "..\\DBFile", TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr},
        {TDiscFolder::Media, "\\avi\\01CM.AVI", TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr},
        {TDiscFolder::Media, "C:01CM.AVI", TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr},
    };
    for (const TLookup &lookup : lookups) {
        SCOPED_TRACE(lookup.Name);
        const TDiscFile file = disc->Open(lookup.Folder, lookup.Name);
        EXPECT_EQ(file.State, lookup.State);
        EXPECT_EQ(file.Kind, lookup.Kind);
        // A source must come with a found file and with nothing else. The assertion also guards
        // the dereference below.
        ASSERT_EQ(file.Source != nullptr, lookup.Bytes != nullptr);
        if (lookup.Bytes) {
            EXPECT_EQ(ReadWholeSource(*file.Source), source.*lookup.Bytes);
        }
    }
}

TEST_P(DiscKinds, AFileNamesItselfBelowTheDisc)
{
    const TDiscFile file = disc->Open(TDiscFolder::Bitmaps, "pack\\c1f.jpg");
    ASSERT_EQ(file.State, TDiscFileState::Found);
    // Compares the paths as text without asking the file system, which knows no path that goes on
    // below an image file. The case is folded because the kinds keep names in different case; a
    // version suffix such as ;1 left on the name would fail here.
    const fs::path relative = file.Source->Path().lexically_relative(disc->Location());
    EXPECT_EQ(FoldCase(relative.string()), "bmp/pack/c1f.jpg");
}

TEST_P(DiscKinds, TwoThreadsReadAtOnce)
{
    const auto catalog = disc->OpenCatalog();
    const auto movie = disc->Open(TDiscFolder::Media, "01CM.AVI").Source;
    // Sets the flag to false on a mismatch and never back to true, so one wrong read in 200 is
    // enough. Each thread has a flag of its own.
    const auto readMany = [](const TByteSource &file, const std::vector<uint8_t> &expected, bool *same) {
        for (int round = 0; round < 200; ++round) {
            // The step of 37 moves the start through the file and wraps in the catalog: round 125
            // gives 4625 % 4624 = 1. The size is cut to what is left, as Slice needs: at round 124
            // the offset is 4588 and 36 bytes remain.
            const size_t offset = static_cast<size_t>(round * 37) % expected.size();
            const size_t size = std::min<size_t>(3000, expected.size() - offset);
            if (Read(file, offset, size) != Slice(expected, offset, size))
                *same = false;
        }
    };
    bool catalogSame = true, movieSame = true;
    // std::thread copies its arguments, so the source and the expected bytes are passed by
    // std::cref.
    std::thread other(readMany, std::cref(*catalog), std::cref(source.Catalog), &catalogSame);
    readMany(*movie, source.Movie, &movieSame);
    // The flag of the other thread may be read only after the join.
    other.join();
    EXPECT_TRUE(catalogSame);
    EXPECT_TRUE(movieSame);
}

INSTANTIATE_TEST_SUITE_P(Disc, DiscKinds, ::testing::ValuesIn(DiscCases),
                         [](const auto &test) { return TestName(test.param.Label); });

// Names that differ only in case are told apart where the image keeps them
// apart: the exact one first, else the first in byte order.
TEST(DiscImageNames, JolietAndRockRidgeKeepTheLetterCaseOfNames)
{
    TTempFolder folder, scratch;
    folder.Write("DBFile", "catalog");
    // Needs a file system that tells letter case apart; elsewhere the second twin would replace
    // the first.
    folder.Write("bmp/twin.bmp", "lower");
    folder.Write("bmp/TWIN.bmp", "upper");
    folder.Write("bmp/\x95\x5C\x8E\x86.JPG", "cover");  // 表紙.JPG in CP932, its second byte a backslash
    // タイトル画面.BMP: longer in UTF-8 than in UCS-2, which a reader must not cut short.
    const std::string title = "\x83\x5E\x83\x43\x83\x67\x83\x8B\x89\xE6\x96\xCA.BMP";
    folder.Write("bmp/" + title, "title");
    for (const TIsoImageOptions &options : {TIsoImageOptions{1, true, false, 0}, TIsoImageOptions{2, false, true, 0}}) {
        SCOPED_TRACE(options.Joliet ? "Joliet" : "Rock Ridge");
        // Both rounds write the same path. The disc of the round before is gone by then, as it
        // lives inside the loop body.
        WriteTestImage(folder.Path(), scratch / "disc.iso", options);
        const auto disc = OpenDisc(scratch / "disc.iso");
        // Gives the content of a file, which tells the twins apart, or "(none)" when nothing
        // opened, so that a failed lookup shows as a plain mismatch.
        const auto text = [&](const std::string &name) {
            const TDiscFile file = disc->Open(TDiscFolder::Bitmaps, name);
            if (!file.Source)
                return std::string("(none)");
            const std::vector<uint8_t> bytes = ReadWholeSource(*file.Source);
            return std::string(bytes.begin(), bytes.end());
        };
        EXPECT_EQ(text("twin.bmp"), "lower");
        EXPECT_EQ(text("TWIN.bmp"), "upper");
        EXPECT_EQ(text("Twin.BMP"), "upper");  // "TWIN" comes before "twin" in byte order
        // Joliet names are Unicode, converted back; Rock Ridge keeps the
        // bytes as they are, which are no UTF-8.
        EXPECT_EQ(text("\x95\x5C\x8E\x86.JPG"), "cover");
        EXPECT_EQ(text("\x95\x5C\x8E\x86.jpg"), "cover");
        // The ten characters of this name take 20 bytes in UCS-2 but 22 in UTF-8, so a buffer
        // sized by the stored length would lose the end.
        EXPECT_EQ(text(title), "title");
    }
}

TEST(DiscImageKinds, RockRidgeTellsWhatIsNoRegularFile)
{
    TTempFolder folder, scratch;
    folder.Write("DBFile", "catalog");
    fs::create_directories(folder / "avi");
    ASSERT_EQ(::mkfifo((folder / "avi/PIPE.AVI").c_str(), 0600), 0);
    fs::create_symlink("../DBFile", folder / "avi/LINK.AVI");
    // Rock Ridge is needed here: its entries carry the POSIX file type, which a plain ISO 9660
    // record has no place for.
    WriteTestImage(folder.Path(), scratch / "disc.iso", {2, false, true, 0});
    const auto disc = OpenDisc(scratch / "disc.iso");
    const TDiscFile pipe = disc->Open(TDiscFolder::Media, "PIPE.AVI");
    EXPECT_EQ(pipe.State, TDiscFileState::NotRegular);
    EXPECT_EQ(pipe.Kind, TFileKind::Fifo);
    // A link inside an image is not followed, wherever it leads.
    const TDiscFile link = disc->Open(TDiscFolder::Media, "LINK.AVI");
    EXPECT_EQ(link.State, TDiscFileState::NotRegular);
    EXPECT_EQ(link.Kind, TFileKind::Other);
}

// A file of ISO 9660 level 3 may be made of several sections anywhere in the
// image: its bytes are read section after section.
TEST(DiscImageLevel3, AFileOfTwoSectionsReadsAsOne)
{
    TSourceDisc source;
    TTempFolder scratch;
    const fs::path iso = scratch / "disc.iso";
    // Plain names only: with Joliet the image would hold a second tree of records, and the change
    // below would miss it.
    WriteTestImage(source.folder.Path(), iso, {3, false, false, 0});
    std::vector<uint8_t> image = FileBytes(iso);
    const TRecordAt avi = FindDirectoryRecord(image, RootFolderSector(image), "AVI");
    const TRecordAt movie = FindDirectoryRecord(image, avi.Sector, "01CM.AVI;1");
    ASSERT_EQ(movie.Size, 4u * 2048);
    // The record twice: the second half of the sectors, then the first.
    const uint8_t length = image[movie.Offset];
    // The first byte of a record is its length, so the copy lands where the reader looks for the
    // next record. The movie is the only file in its folder, so no other record is overwritten.
    // The copy comes before the changes, as it must keep the old start sector and flags.
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(movie.Offset), length,
                image.begin() + static_cast<std::ptrdiff_t>(movie.Offset + length));
    // Offset 2 of a record holds the start sector and offset 10 the size in bytes, both stored in
    // both byte orders. The first record now covers sectors 2 and 3 of the movie, the copy sectors
    // 0 and 1.
    PutBothEndian(image, movie.Offset + 2, movie.Sector + 2);
    PutBothEndian(image, movie.Offset + 10, 2 * 2048);
    image[movie.Offset + 25] |= 0x80;  // more sections follow
    PutBothEndian(image, movie.Offset + length + 10, 2 * 2048);
    WriteFileBytes(iso, image);

    // The disc is a temporary that ends with this statement, so the source has to stay readable
    // without it.
    const TDiscFile file = OpenDisc(iso)->Open(TDiscFolder::Media, "01CM.AVI");
    ASSERT_EQ(file.State, TDiscFileState::Found);
    std::vector<uint8_t> expected = Slice(source.Movie, 2 * 2048, 2 * 2048);
    const std::vector<uint8_t> first = Slice(source.Movie, 0, 2 * 2048);
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(ReadWholeSource(*file.Source), expected);
    // Three bytes from the end of the first section and three from the start of the second.
    EXPECT_EQ(Read(*file.Source, 4096 - 3, 6), Slice(expected, 4096 - 3, 6));
}

// A damaged record or Rock Ridge entry is refused before anything is read
// through its lengths: its folder is damaged, the other folders still work.
TEST(DiscImageRecords, DamagedRecordsAreRefusedNotReadPastThem)
{
    TSourceDisc source;
    TTempFolder scratch;
    const fs::path iso = scratch / "disc.iso";
    WriteTestImage(source.folder.Path(), iso, {2, false, true, 0});
    const std::vector<uint8_t> clean = FileBytes(iso);
    const TRecordAt avi = FindDirectoryRecord(clean, RootFolderSector(clean), "AVI");
    const TRecordAt movie = FindDirectoryRecord(clean, avi.Sector, "01CM.AVI;1");
    const auto entry = [&](const std::vector<uint8_t> &bytes, const std::string &signature) {
        const auto record = bytes.begin() + static_cast<std::ptrdiff_t>(movie.Offset);
        return static_cast<size_t>(std::search(record, record + bytes[movie.Offset], signature.begin(), signature.end())
                                   - bytes.begin());
    };
    const std::pair<const char *, std::function<void(std::vector<uint8_t> &)>> damages[] = {
        {"a name longer than its record", [&](auto &bytes) { bytes[movie.Offset + 32] = 250; }},
        {"a Rock Ridge name longer than its record", [&](auto &bytes) { bytes[entry(bytes, "NM") + 2] = 250; }},
        {"a Rock Ridge entry shorter than its head", [&](auto &bytes) { bytes[entry(bytes, "PX") + 2] = 2; }},
        {"a record longer than its sector", [&](auto &bytes) { bytes[movie.Offset] = 255; }},
    };
    ExpectTheMediaFolderBroken(iso, clean, damages);
}

TEST(DiscFolder, TheCatalogIsNamedByItsPathAndAMissingOneByItsOwn)
{
    TTempFolder folder;
    // An empty folder still opens as a disc; the missing catalog is reported by OpenCatalog, with
    // the full path it looked for.
    const auto disc = OpenDisc(folder.Path());
    EXPECT_EQ(disc->Location(), folder.Path());
    try {
        disc->OpenCatalog();
        FAIL() << "a disc without its catalog opened it";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Missing);
        EXPECT_EQ(error.Path, folder / "DBFile");
    }
}

TEST(DiscFileNames, MessagesNameAFileByItsFolderAndItsNameWithSlashes)
{
    EXPECT_EQ(DiscFileName(TDiscFolder::Media, "95CM.AVI"), "avi/95CM.AVI");
    EXPECT_EQ(DiscFileName(TDiscFolder::Bitmaps, "PACK\\\x95\x5C\x8E\x86.JPG"), "bmp/PACK/表紙.JPG");
    EXPECT_TRUE(HasDiscImageName("a/disc.ISO"));
    EXPECT_TRUE(HasDiscImageName("disc.cue"));
    EXPECT_TRUE(HasDiscImageName("disc.Bin"));
    EXPECT_TRUE(HasDiscImageName("disc.img"));
    for (const char *name : {"disc.CHD", "disc.ccd", "disc.Mds", "disc.mdf", "disc.NRG", "disc.toc"})
        EXPECT_TRUE(HasDiscImageName(name)) << name;
    EXPECT_FALSE(HasDiscImageName("DBFile"));
    EXPECT_FALSE(HasDiscImageName("disc.iso.txt"));
}

// An image made by genisoimage of the source folder with the options given.
fs::path Genisoimage(const TSourceDisc &source, const fs::path &scratch, std::vector<std::string> options)
{
    const fs::path iso = scratch / "disc.iso";
    std::vector<std::string> command{"genisoimage", "-quiet"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"-o", iso.string(), source.folder.Path().string()});
    RunImageTool(command);
    return iso;
}

std::string Text(const TDisc &disc, TDiscFolder folder, const std::string &name)
{
    const TDiscFile file = disc.Open(folder, name);
    if (!file.Source)
        return "(none)";
    const std::vector<uint8_t> bytes = ReadWholeSource(*file.Source);
    return std::string(bytes.begin(), bytes.end());
}

// A name in the big-endian UCS-2 of Joliet records.
std::string Ucs2(const std::string &ascii)
{
    std::string name;
    for (const char c : ascii)
        name += {'\0', c};
    return name;
}

// The sector of the Joliet tree's root folder, given by the supplementary
// descriptor at `descriptor`.
uint32_t JolietRootSector(const std::vector<uint8_t> &image, uint32_t descriptor)
{
    return static_cast<uint32_t>(image.at(descriptor * 2048 + 158) | image.at(descriptor * 2048 + 159) << 8
                                 | image.at(descriptor * 2048 + 160) << 16);
}

// Joliet is the supplementary descriptor whose escape sequences say so,
// wherever it lies in the set: after a boot record, after an enhanced
// descriptor that is no Joliet one; and a supplementary descriptor without
// them is never read as Joliet.
TEST(DiscImageDescriptors, JolietIsFoundByItsEscapeSequencesInAnySupplementaryDescriptor)
{
    TSourceDisc source;
    source.folder.Write("avi/Opening Movie.avi", "movie");
    source.folder.Write("boot.img", std::string(2048, '\0'));
    TTempFolder scratch;
    struct TCase {
        const char *Label;
        std::vector<std::string> Options;
        bool Joliet;
    } const cases[] = {
        {"bootable Joliet CD: boot record at 17, Joliet at 18", {"-J", "-b", "boot.img", "-no-emul-boot"}, true},
        {"enhanced descriptor at 17, Joliet at 18", {"-iso-level", "4", "-J"}, true},
        {"enhanced descriptor at 17 alone", {"-iso-level", "4"}, false},
        {"plain", {}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label);
        const auto disc = OpenDisc(Genisoimage(source, scratch.Path(), c.Options));
        EXPECT_EQ(ReadWholeSource(*disc->OpenCatalog()), source.Catalog);
        EXPECT_EQ(Text(*disc, TDiscFolder::Bitmaps, "pack\\c1f.jpg"),
                  std::string(source.Cover.begin(), source.Cover.end()));
        // Only the Joliet tree keeps the name as it is.
        if (c.Joliet) {
            EXPECT_EQ(Text(*disc, TDiscFolder::Media, "Opening Movie.avi"), "movie");
            EXPECT_EQ(Text(*disc, TDiscFolder::Media, "OPENING MOVIE.AVI"), "movie");
        }
    }
}

// genisoimage puts the tail of a long Rock Ridge name in a continuation
// area; an entry without a Rock Ridge name is known by its ISO name without
// its version.
TEST(DiscImageRockRidge, ContinuationAreasAreFollowedAndAnEntryWithoutANameLosesItsVersion)
{
    TSourceDisc source;
    const std::string longName = std::string(180, 'L') + ".avi";
    source.folder.Write("avi/" + longName, "long");
    TTempFolder scratch;
    const fs::path iso = Genisoimage(source, scratch.Path(), {"-R"});
    std::vector<uint8_t> image = FileBytes(iso);
    // The picture's NM entry made one of no meaning.
    const TRecordAt bmp = FindDirectoryRecord(image, RootFolderSector(image), "BMP");
    const TRecordAt picture = FindDirectoryRecord(image, bmp.Sector, "T001.BMP;1");
    const auto record = image.begin() + static_cast<std::ptrdiff_t>(picture.Offset);
    const std::string nm = "NM";
    const auto entry = std::search(record, record + image[picture.Offset], nm.begin(), nm.end());
    ASSERT_NE(entry, record + image[picture.Offset]);
    *entry = 'X';
    WriteFileBytes(iso, image);

    const auto disc = OpenDisc(iso);
    EXPECT_EQ(Text(*disc, TDiscFolder::Media, longName), "long");
    EXPECT_EQ(Text(*disc, TDiscFolder::Media, "01CM.AVI"), std::string(source.Movie.begin(), source.Movie.end()));
    const TDiscFile file = disc->Open(TDiscFolder::Bitmaps, "T001.BMP");
    ASSERT_EQ(file.State, TDiscFileState::Found);
    EXPECT_EQ(file.Source->Path().filename(), "T001.BMP");
}

// A continuation area that leads back to itself, or out of its sector, is
// damage to its folder, found at once.
TEST(DiscImageRockRidge, AContinuationLoopOrOneOutOfItsSectorIsADamagedFolder)
{
    TSourceDisc source;
    const std::string longName = std::string(180, 'L') + ".avi";
    source.folder.Write("avi/" + longName, "long");
    TTempFolder scratch;
    const fs::path iso = Genisoimage(source, scratch.Path(), {"-R"});
    const std::vector<uint8_t> clean = FileBytes(iso);
    const TRecordAt avi = FindDirectoryRecord(clean, RootFolderSector(clean), "AVI");
    // The long name's record is the one with a CE entry, in the folder's
    // first sector.
    const std::string ce = {'C', 'E', 28, 1};
    const auto folder = clean.begin() + static_cast<std::ptrdiff_t>(avi.Sector) * 2048;
    const auto found = std::search(folder, folder + 2048, ce.begin(), ce.end());
    ASSERT_NE(found, folder + 2048);
    const size_t at = static_cast<size_t>(found - clean.begin());
    const auto field = [&](size_t offset) {
        return uint32_t(clean[at + offset]) | uint32_t(clean[at + offset + 1]) << 8
               | uint32_t(clean[at + offset + 2]) << 16;
    };
    const uint32_t sector = field(4), offset = field(12);
    const std::pair<const char *, std::function<void(std::vector<uint8_t> &)>> damages[] = {
        {"a continuation that leads to itself",
         [&](auto &bytes) {
             const size_t area = size_t{sector} * 2048 + offset;
             std::copy(clean.begin() + static_cast<std::ptrdiff_t>(at),
                       clean.begin() + static_cast<std::ptrdiff_t>(at + 28),
                       bytes.begin() + static_cast<std::ptrdiff_t>(area));
         }},
        {"a continuation past its sector's end", [&](auto &bytes) { PutBothEndian(bytes, at + 12, 2040); }},
        {"a continuation past the image's end", [&](auto &bytes) { PutBothEndian(bytes, at + 4, 0x7FFFFFF0); }},
    };
    ExpectTheMediaFolderBroken(iso, clean, damages);
}

// A Joliet name that is no UTF-16 (a surrogate without its pair) cannot be
// asked for: that entry is left out, its folder still read.
TEST(DiscImageJoliet, ANameThatIsNoUtf16LosesItsEntryNotItsFolder)
{
    TSourceDisc source;
    source.folder.Write("bmp/T002.BMP", "second");
    TTempFolder scratch;
    const fs::path iso = Genisoimage(source, scratch.Path(), {"-J"});
    std::vector<uint8_t> image = FileBytes(iso);
    const TRecordAt bmp = FindDirectoryRecord(image, JolietRootSector(image, 17), Ucs2("bmp"));
    const TRecordAt picture = FindDirectoryRecord(image, bmp.Sector, Ucs2("T001.BMP"));
    image[picture.Offset + 33] = 0xD8;  // "T" made the first half of a pair that has no second
    image[picture.Offset + 34] = 0x00;
    WriteFileBytes(iso, image);

    const auto disc = OpenDisc(iso);
    EXPECT_EQ(disc->Open(TDiscFolder::Bitmaps, "T001.BMP").State, TDiscFileState::Missing);
    EXPECT_EQ(Text(*disc, TDiscFolder::Bitmaps, "T002.BMP"), "second");
    EXPECT_EQ(Text(*disc, TDiscFolder::Bitmaps, "PACK\\C1F.JPG"),
              std::string(source.Cover.begin(), source.Cover.end()));
}

// A folder whose records fill its sector to the end, the last one starting
// in the sector's last 32 bytes: its length is checked against the folder
// before any field of it is read (the sanitizer build sees a read past the
// folder's bytes otherwise).
TEST(DiscImageRecords, ARecordInAFoldersLastBytesIsDamageNotAReadPastThem)
{
    TSourceDisc source;
    TTempFolder scratch;
    const fs::path iso = Genisoimage(source, scratch.Path(), {});
    std::vector<uint8_t> image = FileBytes(iso);
    const TRecordAt bmp = FindDirectoryRecord(image, RootFolderSector(image), "BMP");
    ASSERT_EQ(bmp.Size, 2048u);
    FillFolderToItsEnd(image, bmp.Sector, 20);
    WriteFileBytes(iso, image);

    const auto disc = OpenDisc(iso);
    try {
        disc->Open(TDiscFolder::Bitmaps, "T001.BMP");
        ADD_FAILURE() << "the damaged folder was read";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Broken);
        EXPECT_NE(std::string(error.what()).find("damaged record at byte 2028"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Text(*disc, TDiscFolder::Media, "01CM.AVI"), std::string(source.Movie.begin(), source.Movie.end()));
}

// The raw sectors of the source disc as a .bin in scratch, named `bin`,
// after `pregap` sectors of zeros.
void WriteBin(const TSourceDisc &source, const fs::path &scratch, const std::string &bin, const TSectorLayout &layout,
              size_t pregap = 0)
{
    WriteTestImage(source.folder.Path(), scratch / "volume.iso", {1, true, false, 0});
    WriteRawImage(scratch / "volume.iso", scratch / "volume.raw", layout);
    std::vector<uint8_t> bytes(pregap * layout.SectorBytes, 0);
    const std::vector<uint8_t> raw = FileBytes(scratch / "volume.raw");
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    WriteFileBytes(scratch / bin, bytes);
    fs::remove(scratch / "volume.iso");
    fs::remove(scratch / "volume.raw");
}

fs::path WriteSheet(const fs::path &scratch, const std::string &name, const std::string &text)
{
    WriteFileBytes(scratch / name, std::vector<uint8_t>(text.begin(), text.end()));
    return scratch / name;
}

struct TCueCase {
    const char *Label;
    std::function<fs::path(const TSourceDisc &source, const fs::path &scratch)> Make;
};

// The maker of a .bin named `bin` of the layout (after `pregap` sectors) and
// beside it the sheet `sheet` of the text.
std::function<fs::path(const TSourceDisc &, const fs::path &)>
BinAndSheet(std::string bin, TSectorLayout layout, std::string sheet, std::string text, size_t pregap = 0)
{
    return [=](const TSourceDisc &source, const fs::path &scratch) {
        WriteBin(source, scratch, bin, layout, pregap);
        return WriteSheet(scratch, sheet, text);
    };
}

// Cue sheets as people have them open as the disc they describe.
const TCueCase CueCases[] = {
    {"byte order mark, CRLF, keywords in lower case, the name .Cue",
     BinAndSheet("disc.bin", RawMode1Sectors, "DISC.Cue",
                 "\xEF\xBB\xBF"
                 "file \"disc.bin\" binary\r\n  track 01 mode1/2352\r\n    index 01 00:00:00\r\n")},
    {"a FILE name in another letter case, no quotes, CR line ends",
     BinAndSheet("Disc.Bin", RawMode2Sectors, "disc.cue",
                 "FILE DISC.BIN BINARY\r  TRACK 01 MODE2/2352\r    INDEX 01 00:00:00\r")},
    {"a Windows path, found by its bare name",
     BinAndSheet("Disc (Track 1).bin", RawMode1Sectors, "disc.cue",
                 "FILE \"C:\\Games\\Some Game\\Disc (Track 1).bin\" BINARY\n  TRACK 01 MODE1/2352\n"
                 "    INDEX 01 00:00:00\n")},
    {"a path below the sheet's folder",
     [](const auto &s, const auto &d) {
         fs::create_directories(d / "Tracks");
         WriteBin(s, d, "Tracks/disc.bin", CookedSectors);
         return WriteSheet(d, "disc.cue", "FILE \"tracks\\DISC.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
     }},
    {"a CP932 sheet beside a file named in UTF-8",
     BinAndSheet("ゲーム (Track 1).bin", RawMode1Sectors, "disc.cue",
                 "FILE \"\x83\x51\x81\x5B\x83\x80 (Track 1).bin\" BINARY\n  TRACK 01 MODE1/2352\n"
                 "    INDEX 01 00:00:00\n")},
    {"a UTF-8 sheet beside a file named in CP932",
     BinAndSheet("\x83\x51\x81\x5B\x83\x80.bin", RawMode1Sectors, "disc.cue",
                 "FILE \"ゲーム.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n")},
    {"track 1's INDEX 00 pregap inside its file",
     BinAndSheet("disc.bin", RawMode1Sectors, "disc.cue",
                 "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 00 00:00:00\n"
                 "    INDEX 01 00:02:00\n  TRACK 02 AUDIO\n    INDEX 01 59:00:00\n",
                 150)},
    {"one file per track, Redump style",
     [](const auto &s, const auto &d) {
         WriteBin(s, d, "Game (Track 1).bin", RawMode2Sectors);
         WriteFileBytes(d / "Game (Track 2).bin", std::vector<uint8_t>(2352 * 300, 0));
         return WriteSheet(d, "Game.cue",
                           "FILE \"Game (Track 1).bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                           "FILE \"Game (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
                           "    INDEX 01 00:02:00\n");
     }},
    {"the data track second, after an audio track of 300 sectors and a pregap",
     [](const auto &s, const auto &d) {
         // The volume's sectors are numbered from where the track lies on the disc.
         RunImageTool(
             {"genisoimage", "-quiet", "-J", "-C", "0,450", "-o", (d / "data.iso").string(), s.folder.Path().string()});
         WriteRawImage(d / "data.iso", d / "data.bin", RawMode1Sectors);
         WriteFileBytes(d / "audio.bin", std::vector<uint8_t>(2352 * 300, 0));
         return WriteSheet(d, "disc.cue",
                           "REM a comment\nTITLE \"Extra\"\nFILE \"audio.bin\" BINARY\n  TRACK 01 AUDIO\n"
                           "    INDEX 01 00:00:00\nFILE \"data.bin\" BINARY\n  TRACK 02 MODE1/2352\n"
                           "    PREGAP 00:02:00\n    INDEX 01 00:00:00\n");
     }},
    {"MODE1/2448, raw sectors with their subchannel",
     BinAndSheet("disc.img", RawMode1SubchannelSectors, "disc.cue",
                 "FILE \"disc.img\" BINARY\nTRACK 01 MODE1/2448\nINDEX 01 00:00:00\n")},
    {"MODE2/2448", BinAndSheet("disc.img", RawMode2SubchannelSectors, "disc.cue",
                               "FILE \"disc.img\" BINARY\nTRACK 01 MODE2/2448\nINDEX 01 00:00:00\n")},
    {"a .img of 2448-byte sectors alone",
     [](const auto &s, const auto &d) {
         WriteBin(s, d, "disc.img", RawMode1SubchannelSectors);
         return d / "disc.img";
     }},
    {"a FILE leading out of the folder, taken by its bare name inside it",
     [](const auto &s, const auto &d) {
         fs::create_directories(d / "sub");
         WriteBin(s, d, "sub/disc.bin", CookedSectors);
         WriteFileBytes(d / "disc.bin", std::vector<uint8_t>(100 * 2048, 0));
         return WriteSheet(d / "sub", "disc.cue",
                           "FILE \"../disc.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
     }},
};

class CueSheets : public ::testing::TestWithParam<TCueCase> {};

TEST_P(CueSheets, OpenAsTheDiscTheyDescribe)
{
    TSourceDisc source;
    TTempFolder scratch;
    const auto disc = OpenDisc(GetParam().Make(source, scratch.Path()));
    EXPECT_EQ(ReadWholeSource(*disc->OpenCatalog()), source.Catalog);
    EXPECT_EQ(Text(*disc, TDiscFolder::Media, "01cm.avi"), std::string(source.Movie.begin(), source.Movie.end()));
    EXPECT_EQ(Text(*disc, TDiscFolder::Bitmaps, "PACK\\C1F.JPG"),
              std::string(source.Cover.begin(), source.Cover.end()));
}

INSTANTIATE_TEST_SUITE_P(Disc, CueSheets, ::testing::ValuesIn(CueCases),
                         [](const auto &test) { return TestName(test.param.Label); });

// A sheet that cannot be read says which line and why.
TEST(CueSheetErrors, ALineThatCannotBeReadIsNamedWithItsReason)
{
    TSourceDisc source;
    TTempFolder scratch;
    WriteBin(source, scratch.Path(), "disc.bin", RawMode1Sectors);
    const struct {
        const char *Text;
        TDiscImageError::TProblem Problem;
        int Line;
        const char *Reason;
    } cases[] = {
        {"REM\nFILE \"disc.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", TDiscImageError::CueSheetLine, 2,
         "line 2: a quote is not closed"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:61:00\n", TDiscImageError::CueSheetLine, 3,
         "line 3: INDEX gives no time as mm:ss:ff"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 MODE1/2352\n", TDiscImageError::CueSheetLine, 2,
         "line 2: the track has no INDEX 01"},
        {"TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", TDiscImageError::CueSheetLine, 1,
         "line 1: a TRACK comes before any FILE"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 MODE2/2336\nINDEX 01 00:00:00\n", TDiscImageError::UnsupportedMode, 0,
         "line 2: its first data track is MODE2/2336"},
        {"FILE \"disc.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n", TDiscImageError::WrongSectorMode, 0,
         "line 2: its data track is declared MODE2/2352 but"},
        {"FILE \"/etc/none.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", TDiscImageError::OutsideFolder, 0,
         "line 1: it names the file \"/etc/none.bin\" outside its folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const fs::path sheet = WriteSheet(scratch.Path(), "disc.cue", c.Text);
        try {
            OpenDisc(sheet);
            ADD_FAILURE() << "opened";
        } catch (const TDiscImageError &error) {
            EXPECT_EQ(error.Problem, c.Problem);
            EXPECT_EQ(error.Line, c.Line);
            EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
        }
    }
    // A file of the sheet's name that is missing is named as the sheet
    // names it, inside its folder.
    const fs::path sheet =
        WriteSheet(scratch.Path(), "disc.cue", "FILE \"none.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n");
    try {
        OpenDisc(sheet);
        ADD_FAILURE() << "opened";
    } catch (const TFileError &error) {
        EXPECT_EQ(error.Problem, TFileError::Missing);
        EXPECT_EQ(error.Path, scratch / "none.bin");
    }
}

// A link inside the folder that leads out of it is never followed, whatever
// the sheet names.
TEST(CueSheetErrors, AFileThatLeadsOutOfTheFolderIsRefused)
{
    TSourceDisc source;
    TTempFolder outside, scratch;
    WriteBin(source, outside.Path(), "disc.bin", CookedSectors);
    fs::create_symlink(outside / "disc.bin", scratch / "disc.bin");
    const fs::path sheet =
        WriteSheet(scratch.Path(), "disc.cue", "FILE \"DISC.BIN\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
    try {
        OpenDisc(sheet);
        ADD_FAILURE() << "opened";
    } catch (const TDiscImageError &error) {
        EXPECT_EQ(error.Problem, TDiscImageError::OutsideFolder);
    }
}

// An archive is told for what it is, by its content whatever its name.
TEST(DiscImageArchives, AnArchiveIsNamedForWhatItIs)
{
    TSourceDisc source;
    TTempFolder scratch;
    WriteTestImage(source.folder.Path(), scratch / "disc.iso");
    RunImageTool({"zip", "-q", "-j", (scratch / "disc.zip").string(), (scratch / "disc.iso").string()});
    RunImageTool({"7z", "a", "-bd", (scratch / "disc.7z").string(), (scratch / "disc.iso").string()});
    fs::copy_file(scratch / "disc.zip", scratch / "zip.iso");
    for (const char *name : {"disc.zip", "disc.7z", "zip.iso"}) {
        SCOPED_TRACE(name);
        try {
            OpenDisc(scratch / name);
            ADD_FAILURE() << "opened";
        } catch (const TDiscImageError &error) {
            EXPECT_EQ(error.Problem, TDiscImageError::Archive);
            EXPECT_NE(std::string(error.what()).find("unpack"), std::string::npos) << error.what();
        }
        EXPECT_TRUE(LooksLikeDiscImage(scratch / name));
    }
    EXPECT_TRUE(LooksLikeDiscImage(scratch / "disc.iso"));
    scratch.Write("DBFile", std::vector<uint8_t>(2 * 1508, 0));
    EXPECT_FALSE(LooksLikeDiscImage(scratch / "DBFile"));
}

}  // namespace
