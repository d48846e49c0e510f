// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Disc.h"
#include "platform/DiscFiles.h"
#include "tests/support/TempFolder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <numeric>
#include <tuple>

namespace fs = std::filesystem;

// Checks how a file is found on a disc by a name from its data, and how its bytes are then
// unscrambled or read. Most tests build a small disc in a temporary folder, ask for names through
// LookUpDiscFile or ResolveDiscFile, and compare the state, path or kind that comes back. The name
// tests run from plain splitting and case folding to links, special files and folders that change
// between lookups. The later tests cover ReadWholeFile and TRegularFileSource, where a failure
// arrives as an exception whose text or fields are examined. Each test makes its own files, so
// their order does not matter.
TEST(Scramble, EveryByteIsXoredWithTheMaskAndTwiceGivesItBack)
{
    // One element for each value a byte can have, so the mask is checked against the whole range.
    std::vector<uint8_t> original(256);
    std::iota(original.begin(), original.end(), 0);
    std::vector<uint8_t> bytes = original;

    // Works in place. With the mask 0x5A, byte 0x00 becomes 0x5A and byte 0x5A becomes 0x00.
    ScrambleBytes(bytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], original[i] ^ 0x5A) << "byte " << i;

    // XOR with the same mask cancels itself, so one function serves both directions: 0x01 becomes
    // 0x5B, then 0x01 again.
    ScrambleBytes(bytes);
    EXPECT_EQ(bytes, original);
}

TEST(DiscFolders, NamesOnTheDisc)
{
    EXPECT_STREQ(DiscFolderName(TDiscFolder::Bitmaps), "bmp");
    EXPECT_STREQ(DiscFolderName(TDiscFolder::Media), "avi");
}

// Gives the table test a fresh disc holding a file beside the two media folders, a nested folder,
// two names that differ only in case, and a folder named like a picture.
class DiscNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        disc.Write("DBFile", "catalog");
        disc.Write("bmp/Exact.BMP", "exact");
        disc.Write("bmp/Sub/Inner.bmp", "inner");
        // This and the next file need a file system that tells case apart; elsewhere the second
        // write would land on the first file and the twin rows would fail.
        disc.Write("bmp/twin.bmp", "lower");
        disc.Write("bmp/TWIN.bmp", "upper");
        // A folder with a picture's extension shows that the kind is taken from the file system
        // and not from the name.
        fs::create_directories(disc / "bmp/folder.bmp");
        disc.Write("avi/10.AVI", "movie");
    }
    TTempFolder disc;
};

// One row of the lookup table. The field found is null unless the state is Found, and the loop
// chooses its checks by that.
struct TNameCase {
    const char *name;
    TDiscFolder folder;
    TDiscFileState state;
    const char *found;  // relative to the disc, when found
};

// Runs every row through the three functions that judge a name, so that they cannot drift apart.
TEST_F(DiscNames, LookUpTakesExactNamesThenCaseInsensitiveOnesAndStaysInItsFolder)
{
    // An exact match comes first, then one that ignores case. "Twin.BMP" matches both twins only
    // by folding, and TWIN.bmp wins because 'T' (0x54) sorts before 't' (0x74). Names with "..", a
    // leading separator, a drive letter or an empty part count as leaving the folder, even
    // "Sub\..\Exact.BMP", which would end up inside it. The empty name is merely Missing, and so
    // is a name that continues past a regular file.
    const TNameCase cases[] = {
        {"Exact.BMP", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/Exact.BMP"},
        {"exact.bmp", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/Exact.BMP"},
        {"Sub\\Inner.bmp", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/Sub/Inner.bmp"},
        {"SUB\\INNER.BMP", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/Sub/Inner.bmp"},
        {"sub/inner.bmp", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/Sub/Inner.bmp"},
        {"twin.bmp", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/twin.bmp"},
        {"TWIN.bmp", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/TWIN.bmp"},
        {"Twin.BMP", TDiscFolder::Bitmaps, TDiscFileState::Found, "bmp/TWIN.bmp"},  // lowest in byte order
        {"10.avi", TDiscFolder::Media, TDiscFileState::Found, "avi/10.AVI"},
        {"10.AVI", TDiscFolder::Bitmaps, TDiscFileState::Missing, nullptr},
        {"Exact.BMP", TDiscFolder::Media, TDiscFileState::Missing, nullptr},
        {"missing.bmp", TDiscFolder::Bitmaps, TDiscFileState::Missing, nullptr},
        {"", TDiscFolder::Bitmaps, TDiscFileState::Missing, nullptr},
        {"folder.bmp", TDiscFolder::Bitmaps, TDiscFileState::NotRegular, nullptr},
        {"FOLDER.BMP", TDiscFolder::Bitmaps, TDiscFileState::NotRegular, nullptr},
        {"Sub", TDiscFolder::Bitmaps, TDiscFileState::NotRegular, nullptr},
        {"Exact.BMP\\x", TDiscFolder::Bitmaps, TDiscFileState::Missing, nullptr},
        {"..\\DBFile", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"../DBFile", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"Sub\\..\\Exact.BMP", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"..\\avi\\10.AVI", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"\\Exact.BMP", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"/etc/passwd", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"C:\\Exact.BMP", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"c:Exact.BMP", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"Sub\\\\Inner.bmp", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"Sub\\", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
        {"..", TDiscFolder::Bitmaps, TDiscFileState::LeavesFolder, nullptr},
    };
    for (const TNameCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TDiscFileLookup lookup = LookUpDiscFile(disc.Path(), c.folder, c.name);
        EXPECT_EQ(lookup.State, c.state);
        // This function sees the name alone, without the disc, so for these rows the text by
        // itself must decide whether the folder is left.
        EXPECT_EQ(LeavesDiscFolder(c.name), c.state == TDiscFileState::LeavesFolder);
        // The optional path has no room for a reason: Missing, NotRegular and LeavesFolder all
        // come back empty, and a caller that needs to tell them apart uses LookUpDiscFile.
        const auto resolved = ResolveDiscFile(disc.Path(), c.folder, c.name);
        if (c.found) {
            EXPECT_EQ(lookup.Path, disc / c.found);
            EXPECT_EQ(resolved, disc / c.found);
        } else {
            EXPECT_FALSE(resolved.has_value());
        }
    }
}

// The media folder itself is matched without regard to case too: the disc has BMP where
// DiscFolderName gives "bmp".
TEST(DiscNameCase, FolderNamesOfAnotherCaseAreFound)
{
    TTempFolder disc;
    disc.Write("BMP/PIC.BMP", "picture");
    EXPECT_EQ(ResolveDiscFile(disc.Path(), TDiscFolder::Bitmaps, "pic.bmp"), disc / "BMP/PIC.BMP");
}

TEST(DiscNameCase, OnlyAsciiLettersFoldAndNeverTheSecondByteOfADoubleByteCharacter)
{
    TTempFolder disc;
    disc.Write("bmp/\x83\x41.BMP", "katakana a");  // 0x83 0x41: the second byte is the letter A
    EXPECT_TRUE(ResolveDiscFile(disc.Path(), TDiscFolder::Bitmaps, "\x83\x41.bmp").has_value());
    // 0x61 is 'a'. Folding byte by byte would turn 0x41 into it and take two different characters
    // for the same name.
    EXPECT_FALSE(ResolveDiscFile(disc.Path(), TDiscFolder::Bitmaps, "\x83\x61.BMP").has_value());
}

// A backslash is byte 0x5C, which can also be the second half of a double-byte character, so the
// split has to step over such pairs from the left.
TEST(DiscNameSplit, SeparatorsSplitButNeverInsideADoubleByteCharacter)
{
    using TParts = std::vector<std::string>;
    EXPECT_EQ(SplitDiscName("a\\b/c.bmp"), TParts({"a", "b", "c.bmp"}));
    EXPECT_EQ(SplitDiscName("\x83\x5C.BMP"), TParts({"\x83\x5C.BMP"}));  // the katakana so ends in 0x5C
    // The bytes are 0x83 0x5C 0x5C: the first 0x5C belongs to the character and the second one
    // separates, which gives two parts.
    EXPECT_EQ(SplitDiscName("\x83\x5C\\x.BMP"), TParts({"\x83\x5C", "x.BMP"}));
    // No value means the name cannot be split into usable parts; an empty name and one with ".."
    // both end here.
    EXPECT_FALSE(SplitDiscName("").has_value());
    EXPECT_FALSE(SplitDiscName("a\\..\\b").has_value());

    TTempFolder disc;
    disc.Write("bmp/\x83\x5C.BMP", "so");
    // The same character has to survive the whole lookup, while the extension still folds from
    // .bmp to .BMP.
    EXPECT_EQ(ResolveDiscFile(disc.Path(), TDiscFolder::Bitmaps, "\x83\x5C.bmp"), disc / "bmp/\x83\x5C.BMP");
}

// Where the path finally leads decides, not the links passed on the way.
TEST(DiscNameLinks, ALinkThatLeadsOutOfTheFolderLeavesIt)
{
    TTempFolder disc;
    disc.Write("DBFile", "catalog");
    disc.Write("bmp/real.bmp", "picture");
    // The target is relative to the link's own folder, bmp, so it names the catalog in the disc's
    // root.
    fs::create_symlink("../DBFile", disc / "bmp/escape.bmp");
    // Points at the disc's root, one level above bmp, so a name can go out through it and come
    // back in.
    fs::create_symlink(disc.Path(), disc / "bmp/up");
    fs::create_symlink("real.bmp", disc / "bmp/alias.bmp");
    fs::create_symlink("missing.bmp", disc / "bmp/dangling.bmp");

    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "escape.bmp").State, TDiscFileState::LeavesFolder);
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "up\\DBFile").State, TDiscFileState::LeavesFolder);
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "UP\\bmp\\real.bmp").State,
              TDiscFileState::Found);  // back inside: the real file is in the folder
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "alias.bmp").State, TDiscFileState::Found);
    // The link exists but its target does not, which counts as a file that is not there.
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "dangling.bmp").State, TDiscFileState::Missing);
}

// The folder may be a link as long as its target lies within the disc. Otherwise it is treated as
// absent, so the state is Missing and not LeavesFolder.
TEST(DiscNameLinks, AFolderThatIsALinkIsTheFolderOnlyInsideTheDisc)
{
    TTempFolder disc, elsewhere;
    elsewhere.Write("pictures/a.bmp", "picture");
    disc.Write("pictures/b.avi", "movie");
    fs::create_symlink(elsewhere / "pictures", disc / "bmp");  // the machine's files
    fs::create_symlink("pictures", disc / "avi");
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "a.bmp").State, TDiscFileState::Missing);
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Media, "b.avi").State, TDiscFileState::Found);

    // Removes the link itself and leaves the folder it pointed to alone.
    fs::remove(disc / "bmp");
    fs::create_symlink("/", disc / "bmp");
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "etc\\passwd").State, TDiscFileState::Missing);
}

// Kind tells a caller why a name was found but cannot be used as a file.
TEST(DiscNameKinds, ANameThatIsNoRegularFileTellsItsKind)
{
    TTempFolder disc;
    disc.Write("bmp/REAL.BMP", "picture");
    ASSERT_EQ(::mkfifo((disc / "bmp/PIPE.BMP").c_str(), 0600), 0);
    fs::create_directories(disc / "bmp/FOLDER.BMP");
    fs::create_symlink("/dev/null", disc / "bmp/DEVICE.BMP");  // leads out of the folder
    // This pipe matches "twin.bmp" exactly, yet the lookup must pass over it and take TWIN.BMP.
    ASSERT_EQ(::mkfifo((disc / "bmp/twin.bmp").c_str(), 0600), 0);
    disc.Write("bmp/TWIN.BMP", "picture");  // a regular file of another case wins

    // DEVICE.BMP reports the kind Missing: once a link leads out of the folder, what lies behind
    // it is not told.
    const std::tuple<const char *, TDiscFileState, TFileKind> cases[] = {
        {"PIPE.BMP", TDiscFileState::NotRegular, TFileKind::Fifo},
        {"pipe.bmp", TDiscFileState::NotRegular, TFileKind::Fifo},
        {"folder.bmp", TDiscFileState::NotRegular, TFileKind::Folder},
        {"DEVICE.BMP", TDiscFileState::LeavesFolder, TFileKind::Missing},
        {"twin.bmp", TDiscFileState::Found, TFileKind::Regular},
        {"real.bmp", TDiscFileState::Found, TFileKind::Regular},
    };
    for (const auto &[name, state, kind] : cases) {
        SCOPED_TRACE(name);
        const TDiscFileLookup lookup = LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, name);
        EXPECT_EQ(lookup.State, state);
        EXPECT_EQ(lookup.Kind, kind);
    }
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "twin.bmp").Path, disc / "bmp/TWIN.BMP");
}

// Lookups before each change give a remembered listing the chance to be stale; the answers must
// still follow files that are added or removed.
TEST(DiscNameCase, AFolderIsReadOnceAndAgainWhenItChanges)
{
    TTempFolder disc;
    disc.Write("bmp/FIRST.BMP", "picture");
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "first.bmp").State, TDiscFileState::Found);
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "second.bmp").State, TDiscFileState::Missing);
    disc.Write("bmp/SECOND.BMP", "picture");
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "second.bmp").State, TDiscFileState::Found);
    fs::remove(disc / "bmp/FIRST.BMP");
    EXPECT_EQ(LookUpDiscFile(disc.Path(), TDiscFolder::Bitmaps, "first.bmp").State, TDiscFileState::Missing);
}

// A disc folder that does not exist is an ordinary Missing, not an exception.
TEST(DiscNameMissingDisc, FindsNothing)
{
    EXPECT_EQ(LookUpDiscFile("/nonexistent-disc", TDiscFolder::Media, "a.avi").State, TDiscFileState::Missing);
}

TEST(ReadWholeFile, ReadsEveryByte)
{
    TTempFolder folder;
    std::vector<uint8_t> bytes(200000);
    // The cast keeps the low eight bits, so i = 37 gives 259 - 256 = 3. As 7 is odd, all 256
    // values occur before the pattern repeats.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(ReadWholeFile(folder.Write("big.bin", bytes)), bytes);
    // An empty file is a valid result and not an error.
    EXPECT_TRUE(ReadWholeFile(folder.Write("empty.bin", std::vector<uint8_t>{})).empty());
}

TEST(ReadWholeFile, AFileOverTheLimitIsRefusedWithoutBeingRead)
{
    TTempFolder folder;
    // 40 GiB that take no disc space: reading them whole would exhaust memory.
    const fs::path sparse = folder.Write("sparse.bin", std::vector<uint8_t>{});
    // The cast comes before the shift because 40 << 30 does not fit in an int.
    fs::resize_file(sparse, uintmax_t(40) << 30);
    const fs::path tenBytes = folder.Write("ten.bin", std::vector<uint8_t>(10, 7));
    // A special file tells size 0 and holds more.
    const fs::path status = "/proc/self/status";
    // The limits are 128 MiB for the sparse file, one byte too few for ten.bin, and 16 for the
    // status file. The last shows that the size told beforehand is not enough: the limit must also
    // hold while bytes arrive.
    const std::pair<fs::path, uintmax_t> cases[] = {{sparse, uintmax_t(1) << 27}, {tenBytes, 9}, {status, 16}};
    for (const auto &[file, limit] : cases) {
        // The text of the error is examined, so it is caught by hand; a call that returns normally
        // reaches ADD_FAILURE.
        try {
            ReadWholeFile(file, limit);
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error &error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("more than " + std::to_string(limit) + " bytes"),
                      std::string::npos)
                << error.what();
        }
    }
    // The limit is inclusive: ten bytes pass with a limit of 10 and were refused above with 9.
    EXPECT_EQ(ReadWholeFile(tenBytes, 10).size(), 10u);
}

TEST(ReadWholeFile, AFileThatCannotBeReadNamesItselfAndTheReason)
{
    TTempFolder folder;
    fs::create_directories(folder / "folder");
    // The first reason is the system's text for ENOENT; the second names the kind of thing found.
    const std::pair<fs::path, const char *> cases[] = {
        {folder / "missing.bin", "No such file or directory"},
        {folder / "folder", "it is a folder, not a regular file"},
    };
    for (const auto &[file, reason] : cases) {
        try {
            ReadWholeFile(file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error &error) {
            EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

// Opening or reading such files could block or never end, so they must be recognised by kind
// first, both by ReadWholeFile and by TRegularFileSource.
TEST(ReadWholeFile, WhatIsNoRegularFileIsRefusedAtOnceNamingItsKind)
{
    TTempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);  // no writer: reading would wait for ever
    fs::create_directories(folder / "folder");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket").string();
    // Copies at most one byte less than the array holds; the zeroed structure supplies the
    // terminator.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding creates the socket's entry in the folder; nobody needs to listen on it.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    const std::pair<fs::path, TFileKind> cases[] = {
        {folder / "pipe", TFileKind::Fifo},
        {folder / "folder", TFileKind::Folder},
        {folder / "socket", TFileKind::Socket},
        {"/dev/zero", TFileKind::CharacterDevice},  // endless
    };
    for (const auto &[path, kind] : cases) {
        const fs::path &file = path;  // lambdas capture no structured binding (clang 14)
        SCOPED_TRACE(file.string());
        EXPECT_EQ(KindOfFile(file), kind);
        const auto start = std::chrono::steady_clock::now();
        // Wrapping both calls in std::function gives them one type, so a single loop can check
        // them alike.
        for (const auto &read :
             {std::function<void()>([&file = file] { ReadWholeFile(file); }),
              std::function<void()>([&file = file] { ReadSourceStart(TRegularFileSource(file), 16); })}) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const TFileError &error) {
                EXPECT_EQ(error.Problem, TFileError::NotRegular);
                EXPECT_EQ(error.Kind, kind);
                EXPECT_NE(std::string(error.what()).find(FileKindName(kind)), std::string::npos) << error.what();
                EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
            }
        }
        // The second covers both attempts together, on a clock that does not jump when the system
        // time is set.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
    ::close(server);
}

// ReadAt returns how many bytes it delivered; a short count or 0 marks the end of the file and is
// not an error.
TEST(RegularFileSource, ReadsAtAnyOffsetAndEndsWhereTheFileEndsEvenWhenItShrinks)
{
    TTempFolder folder;
    std::vector<uint8_t> bytes(5000);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    const fs::path file = folder.Write("bytes.bin", bytes);
    const TRegularFileSource source(file);
    EXPECT_EQ(source.Size(), 5000u);
    EXPECT_EQ(source.Path(), file);

    std::vector<uint8_t> read(100);
    ASSERT_EQ(source.ReadAt(4000, read.data(), read.size()), 100u);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + 4000));
    // Only 5000 - 4950 = 50 bytes are left of the 100 asked for.
    EXPECT_EQ(source.ReadAt(4950, read.data(), read.size()), 50u);
    EXPECT_EQ(source.ReadAt(6000, read.data(), read.size()), 0u);

    fs::resize_file(file, 4020);  // the size it was opened with stays, the reads end early
    EXPECT_EQ(source.Size(), 5000u);
    // The file now ends at 4020, so 20 bytes remain from offset 4000 although Size still says
    // 5000.
    EXPECT_EQ(source.ReadAt(4000, read.data(), read.size()), 20u);
}

// The constructor does the checking: it throws a TFileError whose Problem separates a path that
// does not exist from one of the wrong kind.
TEST(RegularFileSource, OpensOnlyRegularFiles)
{
    TTempFolder folder;
    fs::create_directories(folder / "folder");
    const std::pair<fs::path, TFileError::TProblem> cases[] = {
        {folder / "missing.bin", TFileError::Missing},
        {folder / "folder", TFileError::NotRegular},
        {"/dev/zero", TFileError::NotRegular},
    };
    for (const auto &[file, problem] : cases) {
        try {
            const TRegularFileSource source(file);
            ADD_FAILURE() << "opened " << file;
        } catch (const TFileError &error) {
            EXPECT_EQ(error.Problem, problem) << file;
        }
    }
}
