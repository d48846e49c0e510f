// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sorvanto-disc image, run as the program: the image holds the disc, the
// same disc gives the same bytes, and what is no disc gives no image.

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImage.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Runs the image command on disc folders, then compares the written images with their source or
// with each other, byte for byte. The demo disc is opened twice through OpenDisc, once as a folder
// and once as the new image, and both must give the same catalog and files. Small discs written on
// the spot show that file times don't reach the image but SOURCE_DATE_EPOCH does. The refused
// cases must end with status 2, one line of error and no output image.
std::vector<uint8_t> Bytes(const TByteSource &source)
{
    return ReadWholeSource(source);
}

// Sets an environment variable for the tool runs of one scope.
class TEnvironment {
public:
    // The tool inherits the variable when it is started, so the object must exist before the run.
    // Only the pointer to the name is kept, and the destructor needs it, so the name has to
    // outlive the object; a string literal does.
    TEnvironment(const char *name, const char *value) : name_(name) { ::setenv(name, value, 1); }
    // Leaves the variable unset, whatever it held before.
    ~TEnvironment() { ::unsetenv(name_); }

private:
    const char *name_;
};

TEST(ImageCommand, TheImageHoldsEveryFileOfTheDiscUnderItsName)
{
    TTempFolder scratch;
    const fs::path image = scratch / "demo.iso";
    const TToolRun run = RunDiscTool({"image", SORVANTO_DEMO_DISC, image.string()}, scratch.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, "");

    const auto folder = OpenDisc(SORVANTO_DEMO_DISC);
    const auto disc = OpenDisc(image);
    EXPECT_EQ(disc->Kind(), TDiscKind::Image);
    EXPECT_EQ(Bytes(*disc->OpenCatalog()), Bytes(*folder->OpenCatalog()));
    int files = 0;
    for (const TDiscFolder kind : {TDiscFolder::Bitmaps, TDiscFolder::Media}) {
        const fs::path top = fs::path(SORVANTO_DEMO_DISC) / DiscFolderName(kind);
        for (const auto &entry : fs::recursive_directory_iterator(top)) {
            if (!entry.is_regular_file())
                continue;
            // The path relative to the top folder, subfolders included, is the name by which a
            // file is looked up in the disc.
            const std::string name = entry.path().lexically_relative(top).string();
            SCOPED_TRACE(name);
            const TDiscFile inImage = disc->Open(kind, name);
            // Asserted, since Source is dereferenced on the next line.
            ASSERT_EQ(inImage.State, TDiscFileState::Found);
            EXPECT_EQ(Bytes(*inImage.Source), Bytes(*folder->Open(kind, name).Source));
            ++files;
        }
    }
    // Keeps the loop from passing on folders that are empty or nearly so.
    EXPECT_GT(files, 100);
    // Nothing is left beside the image.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), fs::directory_iterator()), 3);  // + tool.out/err
}

TEST(ImageCommand, TheSameDiscGivesTheSameBytesWhateverTheFilesTimes)
{
    TTempFolder scratch;
    scratch.Write("disc/DBFile", std::string(1508, 'x'));
    scratch.Write("disc/bmp/T1.BMP", "picture");
    // The images go beside the disc folder and not into it, so an earlier one does not become part
    // of the next. The status is only expected because ASSERT_EQ can't be used in a function that
    // returns a value.
    const auto image = [&](const std::string &name) {
        const TToolRun run =
            RunDiscTool({"image", (scratch / "disc").string(), (scratch / name).string()}, scratch.Path());
        EXPECT_EQ(run.Status, 0) << run.Err;
        return FileBytes(scratch / name);
    };
    const std::vector<uint8_t> first = image("1.iso");
    // One file moves 50 hours back and the other 3 hours ahead, so a time taken from either would
    // change the second image.
    fs::last_write_time(scratch / "disc/bmp/T1.BMP", fs::file_time_type::clock::now() - std::chrono::hours(50));
    fs::last_write_time(scratch / "disc/DBFile", fs::file_time_type::clock::now() + std::chrono::hours(3));
    EXPECT_EQ(image("2.iso"), first);
    {
        // The inner scope limits the variable to images 3 and 4. They must differ from the first,
        // which shows that the value is used, and equal each other.
        const TEnvironment epoch("SOURCE_DATE_EPOCH", "1234567890");
        const std::vector<uint8_t> dated = image("3.iso");
        EXPECT_NE(dated, first);
        EXPECT_EQ(image("4.iso"), dated);
    }
}

TEST(ImageCommand, WhatIsNoDiscGivesNoImageAndOneLine)
{
    TTempFolder scratch;
    scratch.Write("nodisc/bmp/T1.BMP", "picture");
    scratch.Write("disc/DBFile", "catalog");
    fs::create_directories(scratch / "folder.iso");
    // Here the disc is at fault twice, then the target, which is an existing folder, then the
    // number of arguments. The catalog's content plays no part, so a short text will do.
    const std::tuple<std::vector<std::string>, std::string> cases[] = {
        {{"image", (scratch / "nodisc").string(), (scratch / "out.iso").string()}, "holds no catalog file DBFile"},
        {{"image", (scratch / "none").string(), (scratch / "out.iso").string()}, "is no disc folder"},
        {{"image", (scratch / "disc").string(), (scratch / "folder.iso").string()}, "is a folder"},
        {{"image", (scratch / "disc").string()}, "usage: sorvanto-disc image DISCDIR OUT.iso"},
    };
    for (const auto &[args, says] : cases) {
        SCOPED_TRACE(says);
        const TToolRun run = RunDiscTool(args, scratch.Path());
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(says), std::string::npos) << run.Err;
        // Counting line ends also catches a message that lacks its final one.
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_FALSE(fs::exists(scratch / "out.iso"));
    }
}

}  // namespace
