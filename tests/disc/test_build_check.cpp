// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-disc build, check, scramble and unscramble, run as the program on
// sources and discs made here.

#include "catalog/Cp932.h"
#include "platform/DiscFiles.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"
#include "tools/disc/RecordWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A title whose every field is valid; tests change what they need.
json ValidTitle(const std::string &name)
{
    // Each inner pair starts with a string, so nlohmann::json makes this an object and not an
    // array. The build wants all of these keys and no others: dropping PriceTax or adding "Titel"
    // is an error in the tests below. Blank file fields ask for no file, so a source made only of
    // such titles builds without any pictures or media beside it.
    return {
        {"Title", name},     {"Platform", 1},    {"ReleaseDate", 35796},   {"Price", 4800},     {"PriceTax", 1},
        {"Genre", 8},        {"GenreName", ""},  {"PrevPrice", 0},         {"PrevPriceTax", 0}, {"RomInfo", "8Mbit"},
        {"Description", ""}, {"MediaFiles", ""}, {"TitlePictureFile", ""}, {"CoverFile", ""},   {"BackCoverFile", ""},
    };
}

// std::string's own count constructor repeats a single char, which can't repeat a character of
// several bytes. Repeated("漢", 128) gives 384 bytes of UTF-8 that become 256 bytes in CP932, one
// more than a title holds. A count of zero or less gives an empty text.
std::string Repeated(const std::string &text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The bytes come in by value, so ScrambleBytes works on a copy and the caller's plain picture can
// still be compared or used again.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> bytes)
{
    ScrambleBytes(bytes);
    return bytes;
}

// The cast drops the fraction of a byte: 1001 bytes at 0.4 leave 400. The fraction must stay
// between 0 and 1, as a greater one would make resize append zero bytes instead of cutting.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, double fraction)
{
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * fraction));
    return bytes;
}

// A one-second Cinepak movie with sound, encoded by the ffmpeg command once
// per process.
const std::vector<uint8_t> &MovieBytes()
{
    // The static is filled on the first call and shared by later ones through the reference. If
    // the lambda throws, it stays unset and the next call runs ffmpeg again.
    static const std::vector<uint8_t> bytes = [] {
        TTempFolder scratch;
        const fs::path movie = scratch / "movie.avi";
        // Both inputs are generated by ffmpeg itself, so no sample file is needed: ten frames of
        // 160x120 and one second of mono 16-bit sound at 11025 Hz. "-v error" keeps the test log
        // free of ffmpeg's usual output.
        const std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10:duration=1 -f lavfi "
                                    "-i sine=duration=1:sample_rate=11025 -c:v cinepak -max_strips 1 "
                                    "-max_extra_cb_iterations 0 -c:a pcm_s16le -ac 1 "
                                    + movie.string();
        // A missing ffmpeg ends here too, as the shell then returns a status other than 0. The
        // exception carries the whole command, so it can be repeated by hand.
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ffmpeg failed: " + command);
        // The movie has to be in memory before the lambda returns, because scratch, which holds
        // the file, ends with it.
        return ReadWholeFile(movie);
    }();
    return bytes;
}

// Makes a FIFO in place of the file: reading it would wait for a writer.
void ReplaceByFifo(const fs::path &file)
{
    // mkfifo fails on a path that already exists, so the old file goes first. Removing a path that
    // isn't there is no error, which lets a test make a FIFO where no file has been yet.
    fs::remove(file);
    if (::mkfifo(file.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO at " + file.string());
}

// GoogleTest makes a new fixture object for each test, so every test has a temporary folder of its
// own and no disc at its start. The usual path is WriteSource, Build, then Check or Dump; tests of
// damaged discs change files below Disc() between the last two.
class DiscTool : public ::testing::Test {
protected:
    // The source folder: titles.json beside bmp/ and avi/.
    fs::path Source() const { return folder / "source"; }
    // Tests also reach this folder as "disc/..." through folder.Write, so the name here and in
    // those calls must change together.
    fs::path Disc() const { return folder / "disc"; }

    // json::dump throws on text that isn't valid UTF-8, so this way can only write well-formed
    // sources. Broken ones go through WriteSourceText.
    void WriteSource(const json &titles) const { folder.Write("source/titles.json", titles.dump(1)); }
    void WriteSourceText(const std::string &text) const { folder.Write("source/titles.json", text); }

    // Runs any command of the tool and leaves the judgement to the caller: the returned status and
    // both output streams are kept, and a failing run is no test failure in itself.
    TToolRun Tool(const std::vector<std::string> &args) const { return RunDiscTool(args, folder.Path()); }
    TToolRun Build() const { return Tool({"build", (Source() / "titles.json").string(), Disc().string()}); }
    // Takes the disc's folder, while dump and find take the path of the DBFile in it. The tests
    // hold check to three statuses: 0 for no problems, 1 for problems listed on standard output, 2
    // for a disc it could not read.
    TToolRun Check() const { return Tool({"check", Disc().string()}); }

    // The dump has one JSON object on each line, in the order of the records, so index i here is
    // title i of the source. It uses EXPECT because the ASSERT macros need a function returning
    // void; a line that is no JSON makes json::parse throw, which fails the test as well.
    std::vector<json> Dump() const
    {
        const TToolRun run = Tool({"dump", (Disc() / "DBFile").string()});
        EXPECT_EQ(run.Status, 0) << run.Err;
        std::vector<json> titles;
        for (const std::string &line : run.OutLines())
            titles.push_back(json::parse(line));
        return titles;
    }

    // Folders beside the disc that a build left behind.
    std::vector<std::string> Leftovers() const
    {
        // Only the top level of the temporary folder is looked through. Names are returned instead
        // of a count, so a test can ask for an empty list after good and failed builds alike.
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder.Path()))
            if (entry.path().filename().string().find(".building-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    TTempFolder folder;
};

}  // namespace

TEST_F(DiscTool, ScrambleAndUnscrambleAFile)
{
    // Each of the 256 byte values occurs once, so the loop below proves the whole mapping: 0x00
    // must become 0x5A, 0x5A must become 0x00 and 0xFF must become 0xA5.
    std::vector<uint8_t> original(256);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<uint8_t>(i);
    const fs::path plain = folder.Write("plain.bin", original);

    // ASSERT stops the test here on failure, since the file read next would not exist.
    ASSERT_EQ(Tool({"scramble", plain.string(), (folder / "scrambled.bin").string()}).Status, 0);
    const std::vector<uint8_t> scrambled = ReadWholeFile(folder / "scrambled.bin");
    ASSERT_EQ(scrambled.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(scrambled[i], original[i] ^ 0x5A);

    // XOR with the same value undoes itself, so the way back must give the first bytes exactly.
    ASSERT_EQ(Tool({"unscramble", (folder / "scrambled.bin").string(), (folder / "back.bin").string()}).Status, 0);
    EXPECT_EQ(ReadWholeFile(folder / "back.bin"), original);

    // A source that isn't there must end with status 2 and a message of one line; the newline
    // count below fails on a second line as well as on an unfinished one.
    const TToolRun missing = Tool({"unscramble", (folder / "none.bin").string(), (folder / "x.bin").string()});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("none.bin: No such file or directory"), std::string::npos) << missing.Err;
    EXPECT_EQ(std::count(missing.Err.begin(), missing.Err.end(), '\n'), 1) << missing.Err;
}

TEST_F(DiscTool, DumpOfTheBuiltDiscGivesBackEverySourceValue)
{
    json titles = json::array();
    // Half-width kana, the ideographic space and full-width letters stand beside their ordinary
    // forms. CP932 has separate codes for them, so a build that folded one form into the other
    // would fail the comparison.
    json first = ValidTitle("蒼穹のﾃﾆｽ　ＴＥＮＮＩＳ テニス 2 ＩＩ");
    first["Platform"] = 7;
    // The release date may have a fraction, unlike the prices and codes, where 4800.5 is an error
    // in the build error test.
    first["ReleaseDate"] = 35796.5;
    // This and the next value are the two ends of the signed 32-bit range; one step beyond either
    // is refused in the build error test.
    first["Price"] = 2147483647;
    first["PrevPrice"] = -2147483648;
    first["PrevPriceTax"] = -1;
    first["GenreName"] = "テニスゲーム";
    first["RomInfo"] = "ＣＤ－ＲＯＭ　２枚組";
    // Real carriage returns stand beside backslash sequences such as \a and \n that are plain
    // characters of the text. Both must come back as they were, with nothing expanded or doubled
    // on the way.
    first["Description"] = "一行目\r\\a\\x169 1996\\n\r\\iイタリック\\n \\\\ C:\\\\GAME\r～";
    // Four names parted by the three kinds of line break, CR LF, CR and LF. The backslash in the
    // last is a folder separator, so the file is looked for as SUB/MAP.BMP.
    first["MediaFiles"] = "1CM.AVI\r\nDEMO.avi\rSHOT.BMP\nSUB\\MAP.BMP";
    first["TitlePictureFile"] = "T1.BMP";
    first["CoverFile"] = "PACK\\C1F.JPG";
    first["BackCoverFile"] = "C1B.JPG";
    titles.push_back(first);
    json second = ValidTitle("ぽるにか");
    second["ReleaseDate"] = 0;
    second["Price"] = 0;
    second["Genre"] = 0;
    // The build accepts a platform code that is in no table; reporting such codes is left to
    // check.
    second["Platform"] = -5;
    second["TitlePictureFile"] = "T1.BMP";  // shared with the first title
    titles.push_back(second);
    // Three times 85 letters make 255 bytes, the most a title can hold. The build error test has
    // the 256 that are too many.
    titles.push_back(ValidTitle(std::string(85, 'A') + std::string(85, 'B') + std::string(85, 'C')));  // 255 bytes
    WriteSource(titles);

    const std::vector<uint8_t> titlePicture = EncodeBmp(MakeTestImage(16, 12));
    const std::vector<uint8_t> front = EncodeJpeg(MakeTestImage(30, 20));
    // Eight bytes that no player could show are enough here, as the build copies media without
    // looking inside.
    const std::vector<uint8_t> movie = {'R', 'I', 'F', 'F', 0, 1, 2, 3};
    folder.Write("source/bmp/T1.BMP", titlePicture);
    folder.Write("source/bmp/PACK/C1F.JPG", front);
    folder.Write("source/bmp/c1b.jpg", EncodeJpeg(MakeTestImage(30, 15)));  // found whatever its case
    folder.Write("source/avi/1CM.AVI", movie);
    folder.Write("source/avi/DEMO.avi", movie);
    folder.Write("source/avi/SHOT.BMP", titlePicture);
    folder.Write("source/avi/SUB/MAP.BMP", titlePicture);

    // A build that succeeds prints nothing on either stream, which the joined comparison below
    // checks at once.
    const TToolRun build = Build();
    ASSERT_EQ(build.Status, 0) << build.Err;
    EXPECT_EQ(build.Out + build.Err, "");
    EXPECT_TRUE(Leftovers().empty());

    const std::vector<json> dumped = Dump();
    ASSERT_EQ(dumped.size(), titles.size());
    // The walk goes over the keys of the source, not of the dump, because the dump adds some of
    // its own, such as HasCM and HasDemo.
    for (size_t i = 0; i < titles.size(); ++i)
        for (const auto &[key, value] : titles[i].items()) {
            if (key == "GenreName" && value == "")
                continue;  // the reader fills an empty genre text from the table
            EXPECT_EQ(dumped[i][key], value) << "title " << i << ", " << key;
        }
    // The second title has genre 0 and a blank GenreName, so this text can only have been filled
    // in on reading.
    EXPECT_EQ(dumped[1]["GenreName"], "指定なし");

    // Pictures are scrambled under the catalog's names, media copied as they are.
    EXPECT_EQ(ReadWholeFile(Disc() / "bmp/T1.BMP"), Scrambled(titlePicture));
    EXPECT_EQ(ReadWholeFile(Disc() / "bmp/PACK/C1F.JPG"), Scrambled(front));
    EXPECT_TRUE(fs::exists(Disc() / "bmp/C1B.JPG"));
    EXPECT_EQ(ReadWholeFile(Disc() / "avi/1CM.AVI"), movie);
    EXPECT_EQ(ReadWholeFile(Disc() / "avi/SUB/MAP.BMP"), titlePicture);
    // Records have a fixed length of 1508 bytes and follow each other without header or padding:
    // three titles give 4524 bytes.
    EXPECT_EQ(fs::file_size(Disc() / "DBFile"), 3u * 1508u);
}

// One faulty source and its error. The message is held in parts so that what stands between them,
// such as the path of the temporary folder, is left open.
struct TBuildError {
    const char *label;
    std::function<void(json &titles)> change;  // of a source of two valid titles
    std::vector<std::string> message;          // parts the one line of the error holds
};

TEST_F(DiscTool, BuildErrorsNameThePositionTheFieldAndTheTextAndWriteNoDisc)
{
    // Positions count from 0. The title's name follows in brackets only where it is a text, so a
    // Title of 5 is reported as plain "title 1, Title:". Limits are tried one step beyond:
    // 2147483648 for a number, 128 characters of two bytes for the 255 of a title, 65 letters for
    // the 64 of a file name. The yen sign is refused because its CP932 form would read back as a
    // backslash, changing the text unnoticed.
    const std::vector<TBuildError> cases = {
        {"title not an object", [](json &t) { t[1] = 5; }, {"title 1: is not an object"}},
        {"missing field", [](json &t) { t[1].erase("PriceTax"); }, {"title 1 (\"second\"), PriceTax: missing"}},
        {"unknown field", [](json &t) { t[0]["Titel"] = "x"; }, {"title 0 (\"first\"), Titel: is no field"}},
        {"number as text", [](json &t) { t[1]["Title"] = 5; }, {"title 1, Title: 5 is not a text"}},
        {"text as number", [](json &t) { t[1]["Platform"] = "1"; }, {"Platform: \"1\" is not a whole number"}},
        {"fraction", [](json &t) { t[0]["Price"] = 4800.5; }, {"title 0", "Price: 4800.5 is not a whole number"}},
        {"beyond 32 bits", [](json &t) { t[0]["Genre"] = 2147483648LL; }, {"Genre: 2147483648 is not a whole"}},
        {"below 32 bits", [](json &t) { t[0]["PrevPrice"] = -2147483649LL; }, {"PrevPrice: -2147483649"}},
        {"date as text",
         [](json &t) { t[1]["ReleaseDate"] = "1998/01/01"; },
         {"ReleaseDate: \"1998/01/01\" is not a number"}},
        {"no CP932 form",
         [](json &t) { t[1]["Title"] = "価格€"; },
         {"title 1 (\"価格€\"), Title:", "\"€\" (U+20AC) has no CP932 form", "in \"価格€\""}},
        {"reads back as another",
         [](json &t) { t[0]["Description"] = "¥4800"; },
         {"title 0", "Description:", "\"¥\" (U+00A5) would read back from CP932 as \"\\\"", "\"¥4800\""}},
        {"title too long",
         [](json &t) { t[1]["Title"] = Repeated("漢", 128); },
         {"title 1", "Title:", "is 256 bytes long in CP932, the field holds 255"}},
        {"file name too long",
         [](json &t) { t[0]["TitlePictureFile"] = std::string(65, 'P'); },
         {"title 0", "TitlePictureFile:", "is 65 bytes long in CP932, the field holds 64"}},
        {"missing picture",
         [](json &t) { t[1]["CoverFile"] = "NONE.JPG"; },
         {"title 1 (\"second\"), CoverFile: \"NONE.JPG\" is not in", "source/bmp"}},
        {"missing media",
         [](json &t) { t[0]["MediaFiles"] = "1CM.AVI\r\nGONE.AVI"; },
         {"title 0 (\"first\"), MediaFiles: \"GONE.AVI\" is not in", "source/avi"}},
        {"name leaving its folder",
         [](json &t) { t[0]["MediaFiles"] = "..\\titles.json"; },
         {"title 0 (\"first\"), MediaFiles: \"..\\titles.json\" leaves the avi folder"}},
        {"absolute name",
         [](json &t) { t[1]["TitlePictureFile"] = "/etc/passwd"; },
         {"TitlePictureFile: \"/etc/passwd\" leaves the bmp folder"}},
    };
    // With this file in place the "missing media" case gets past its first line, and the error
    // must name the second, GONE.AVI.
    folder.Write("source/avi/1CM.AVI", "movie");
    for (const TBuildError &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from two fresh titles, so no change reaches the next one. Braces around
        // two objects make a JSON array.
        json titles = {ValidTitle("first"), ValidTitle("second")};
        c.change(titles);
        WriteSource(titles);
        const TToolRun run = Build();
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        // rfind with position 0 only looks at the start, so this asks whether the line begins with
        // the program's name.
        EXPECT_EQ(run.Err.rfind("sorvanto-disc: ", 0), 0u) << run.Err;
        for (const std::string &part : c.message)
            EXPECT_NE(run.Err.find(part), std::string::npos) << "no \"" << part << "\" in " << run.Err;
        // All cases share this path, so a disc written by one would also spoil the starting state
        // of those after it.
        EXPECT_FALSE(fs::exists(Disc()));
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(DiscTool, BuildRefusesSourcesThatAreNoArrayOfTitles)
{
    // The first source breaks off in the middle, the second is valid JSON of the wrong kind, and
    // the third holds the byte FF, which occurs nowhere in UTF-8.
    const std::pair<const char *, const char *> cases[] = {
        {"[{\"Title\": ", "is not valid JSON"},
        {"{\"Title\": \"x\"}", "does not hold an array of titles"},
        {"[\"\xff\"]", "is not valid JSON"},
    };
    for (const auto &[source, problem] : cases) {
        SCOPED_TRACE(source);
        WriteSourceText(source);
        const TToolRun run = Build();
        EXPECT_EQ(run.Status, 2);
        // The problem must follow the file's name directly, so the message also proves that the
        // right file is blamed.
        EXPECT_NE(run.Err.find("titles.json " + std::string(problem)), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    const TToolRun missing = Tool({"build", (folder / "none.json").string(), Disc().string()});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_NE(missing.Err.find("none.json: No such file or directory"), std::string::npos) << missing.Err;
    // The output folder is left out, so the command line itself is refused and the missing source
    // is never mentioned.
    const TToolRun usage = Tool({"build", (folder / "none.json").string()});
    EXPECT_EQ(usage.Status, 2);
    EXPECT_NE(usage.Err.find("usage: sorvanto-disc build SOURCE.json OUTDIR"), std::string::npos) << usage.Err;
}

TEST_F(DiscTool, AnExistingDiscIsReplacedOnlyByACompleteOne)
{
    // json::array says outright that a list is meant; with a single element in plain braces, the
    // result could be the title itself instead of an array holding it.
    WriteSource(json::array({ValidTitle("old")}));
    ASSERT_EQ(Build().Status, 0);
    const std::vector<uint8_t> oldCatalog = ReadWholeFile(Disc() / "DBFile");

    // Only the second title is broken. A build that wrote into the old disc as it went would have
    // put "new" there before it failed, and the comparison of the catalog would show it.
    json failing = {ValidTitle("new"), ValidTitle("broken")};
    failing[1]["TitlePictureFile"] = "MISSING.BMP";
    WriteSource(failing);
    EXPECT_EQ(Build().Status, 2);
    EXPECT_EQ(ReadWholeFile(Disc() / "DBFile"), oldCatalog);

    WriteSource(json::array({ValidTitle("new"), ValidTitle("newer")}));
    // For a path ending in a slash, std::filesystem gives an empty file name. The build must still
    // replace the same folder and leave nothing beside it.
    const TToolRun build = Tool({"build", (Source() / "titles.json").string(), Disc().string() + "/"});
    ASSERT_EQ(build.Status, 0) << build.Err;
    const std::vector<json> dumped = Dump();
    // Two titles where there was one: the catalog is replaced, not added to.
    ASSERT_EQ(dumped.size(), 2u);
    EXPECT_EQ(dumped[0]["Title"], "new");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(DiscTool, AFolderOrFileThatIsNoDiscIsNeverReplaced)
{
    WriteSource(json::array({ValidTitle("title")}));
    // The folder has content but no DBFile, so it can't be taken for an earlier disc.
    folder.Write("disc/notes.txt", "keep me");
    TToolRun run = Build();
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("holds no disc"), std::string::npos) << run.Err;
    EXPECT_TRUE(fs::exists(Disc() / "notes.txt"));

    // The folder has to go before a plain file can take its name for the second half of the test.
    fs::remove_all(Disc());
    folder.Write("disc", "a file");
    run = Build();
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("is not a folder"), std::string::npos) << run.Err;
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(DiscTool, CheckIsQuietOnACleanDisc)
{
    json title = ValidTitle("clean");
    title["Platform"] = 0;  // "no platform" and "no genre" have table entries
    title["Genre"] = 0;
    title["TitlePictureFile"] = "T.BMP";
    title["CoverFile"] = "C.JPG";
    title["MediaFiles"] = "1CM.AVI\r\nSHOT.BMP\r\n";  // a line break at the end starts no line
    WriteSource(json::array({title}));
    folder.Write("source/bmp/T.BMP", EncodeBmp(MakeTestImage(8, 8)));
    folder.Write("source/bmp/C.JPG", EncodeJpeg(MakeTestImage(8, 8)));
    // Check opens the media, so a real movie is needed here, not the few bytes that satisfy the
    // build.
    folder.Write("source/avi/1CM.AVI", MovieBytes());
    folder.Write("source/avi/SHOT.BMP", EncodeBmp(MakeTestImage(8, 8)));
    ASSERT_EQ(Build().Status, 0);

    const TToolRun run = Check();
    EXPECT_EQ(run.Status, 0);
    // The whole output is compared, which also fixes the singular "1 title".
    EXPECT_EQ(run.Out, "checked 1 title: no problems\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(DiscTool, CheckReportsEveryProblemOfABrokenDiscOnALineOfItsOwn)
{
    json titles = json::array();
    // Seven titles, each with files of its own, so that damage to one file shows up under one
    // title only. Title 0 is left whole, and any report on it breaks the count at the end.
    for (int i = 0; i < 7; ++i) {
        json title = ValidTitle("title" + std::to_string(i));
        title["TitlePictureFile"] = "T" + std::to_string(i) + ".BMP";
        title["CoverFile"] = "C" + std::to_string(i) + ".JPG";
        title["BackCoverFile"] = "B" + std::to_string(i) + ".JPG";
        title["MediaFiles"] = "M" + std::to_string(i) + ".AVI";
        folder.Write("source/bmp/T" + std::to_string(i) + ".BMP", EncodeBmp(MakeTestImage(8, 8)));
        folder.Write("source/bmp/C" + std::to_string(i) + ".JPG", EncodeJpeg(MakeTestImage(8, 8)));
        folder.Write("source/bmp/B" + std::to_string(i) + ".JPG", EncodeJpeg(MakeTestImage(8, 8)));
        folder.Write("source/avi/M" + std::to_string(i) + ".AVI", MovieBytes());
        titles.push_back(title);
    }
    titles[5]["Platform"] = 8;
    titles[5]["Genre"] = 14;
    // The genre needs a text here: a code outside the table with a blank text would stop the
    // reading of the whole catalog, as the next test shows, and none of the other problems would
    // be listed.
    titles[5]["GenreName"] = "独自ジャンル";
    titles[6]["Platform"] = -1;
    titles[1]["MediaFiles"] = "M1.AVI\r\nJ1.BMP";
    // The blank second line is a problem, while naming M5.AVI twice is none; only one report is
    // expected.
    titles[5]["MediaFiles"] = "M5.AVI\r\n\r\nM5.AVI";
    titles[6]["MediaFiles"] = "H6.BMP\nF6.AVI";
    folder.Write("source/avi/J1.BMP", EncodeJpeg(MakeTestImage(8, 8)));  // a JPEG by another name
    folder.Write("source/avi/H6.BMP", BitmapClaiming(16000, 16000));     // a kilobyte claiming 256 megapixels
    folder.Write("source/avi/F6.AVI", MovieBytes());
    WriteSource(titles);
    // The build takes J1.BMP and H6.BMP without complaint, since it doesn't judge contents.
    // Everything after this line changes the finished disc.
    ASSERT_EQ(Build().Status, 0);

    // What goes wrong with discs: lost, damaged or wrongly made files...
    fs::remove(Disc() / "bmp/T1.BMP");
    // Written without scrambling, so what check gets after undoing the scrambling is no picture
    // either.
    folder.Write("disc/bmp/C2.JPG", std::string("not a picture"));
    folder.Write("disc/bmp/B3.JPG", EncodeJpeg(MakeTestImage(8, 8)));             // left unscrambled
    folder.Write("disc/bmp/T4.BMP", Scrambled(EncodeJpeg(MakeTestImage(8, 8))));  // a JPEG as title picture
    fs::remove(Disc() / "avi/M4.AVI");
    // Pictures that show only in part or not at all, files that are no files.
    folder.Write("disc/bmp/T5.BMP", Scrambled(Truncated(EncodeBmp(MakeTestImage(64, 64)), 0.6)));
    // The picture is cut first and scrambled afterwards, so unscrambling gives a file with a sound
    // start whose end is missing.
    folder.Write("disc/bmp/C5.JPG", Scrambled(Truncated(EncodeJpeg(MakeTestImage(64, 64)), 0.6)));
    ReplaceByFifo(Disc() / "bmp/B5.JPG");
    // A folder can't be made while a file has its name, so the file is removed first.
    fs::remove(Disc() / "bmp/T6.BMP");
    fs::create_directories(Disc() / "bmp/T6.BMP");
    folder.Write("disc/bmp/C6.JPG", Scrambled(ScanBomb(256, 2000)));
    folder.Write("disc/bmp/B6.JPG", Scrambled(JpegClaiming(5000, 4000)));
    // Media that cannot be played whole.
    folder.Write("disc/avi/M2.AVI", "movie");
    // The expected line for this file is held only up to its name, leaving the wording of the
    // reason open.
    folder.Write("disc/avi/M3.AVI", Truncated(MovieBytes(), 0.4));
    ReplaceByFifo(Disc() / "avi/F6.AVI");
    // ...and records no build writes: names that leave their folders, bytes
    // that are no CP932, a link out of the disc.
    TSoft escaping;
    // These names are written by WriteRecord directly, because the build refuses names that leave
    // their folders.
    escaping.Title = "escape";
    escaping.Platform = 1;
    escaping.Genre = 1;
    escaping.TitlePictureFile = "..\\DBFile";
    escaping.CoverFile = "LINK.JPG";
    escaping.MediaFiles = "M0.AVI\r\n/etc/passwd";
    // A relative link is resolved from the folder it stands in: disc/bmp/../../source/bmp/C0.JPG
    // exists and is a good picture. The link can therefore only be reported for leaving the
    // folder, not as missing or damaged.
    fs::create_symlink("../../source/bmp/C0.JPG", Disc() / "bmp/LINK.JPG");
    TSoft undecodable;
    undecodable.Title = "\x83";  // a lead byte without its second byte
    undecodable.Platform = 2;
    undecodable.Genre = 2;
    undecodable.RomInfo = "\xFF\xFF";
    // Appending keeps the seven records of the build, so the two added here become titles 7 and 8.
    std::ofstream catalog(Disc() / "DBFile", std::ios::binary | std::ios::app);
    for (const TSoft &soft : {escaping, undecodable}) {
        const TRecordBytes record = WriteRecord(soft);
        catalog.write(reinterpret_cast<const char *>(record.data()), record.size());
    }
    // Seven bytes are far less than a record. They must be reported as one problem of the DBFile
    // and not counted as a title, so the summary says nine.
    catalog.write("partial", 7);
    // Closing writes out what the stream still holds; without it the tool could read a shorter
    // catalog.
    catalog.close();

    // The order of the reports isn't fixed, only that each entry fits exactly one line. An
    // undecodable title appears in its own report as U+FFFD, the bytes EF BF BD.
    const std::vector<std::vector<std::string>> expected = {
        {"DBFile: the last 7 bytes are no whole record"},
        {"title 1 (\"title1\"), TitlePictureFile: \"T1.BMP\" is missing from the bmp folder"},
        {"title 2 (\"title2\"), CoverFile: Picture C2.JPG cannot be decoded: "},
        {"title 3 (\"title3\"), BackCoverFile: Picture B3.JPG cannot be decoded: "},
        {"title 4 (\"title4\"), TitlePictureFile: Picture T4.BMP cannot be decoded: "},
        {"title 4 (\"title4\"), MediaFiles: \"M4.AVI\" is missing from the avi folder"},
        {"title 1 (\"title1\"), MediaFiles: \"J1.BMP\" is named .BMP but holds no BMP picture"},
        {"title 2 (\"title2\"), MediaFiles: \"M2.AVI\" is named .AVI but holds no AVI movie"},
        {"title 3 (\"title3\"), MediaFiles: \"M3.AVI\" "},
        {"title 5 (\"title5\"), TitlePictureFile: Picture T5.BMP cannot be decoded: the pixel data ends early"},
        {"title 5 (\"title5\"), CoverFile: Picture C5.JPG cannot be decoded: "},
        {"title 5 (\"title5\"), BackCoverFile: \"B5.JPG\" is a FIFO (named pipe), not a regular file"},
        {"title 5 (\"title5\"), MediaFiles: line 2 is blank"},
        {"title 6 (\"title6\"), TitlePictureFile: \"T6.BMP\" is a folder, not a regular file"},
        {"title 6 (\"title6\"), CoverFile: Picture C6.JPG cannot be decoded: ", "scans"},
        {"title 6 (\"title6\"), BackCoverFile: Picture B6.JPG is too large: 5000 x 4000"},
        {"title 6 (\"title6\"), MediaFiles: \"H6.BMP\" has frames of 16000 x 16000 pixels"},
        {"title 6 (\"title6\"), MediaFiles: \"F6.AVI\" is a FIFO (named pipe), not a regular file"},
        {"title 5 (\"title5\"), Platform: code 8 has no entry in the platform table"},
        {"title 5 (\"title5\"), Genre: code 14 has no entry in the genre table"},
        {"title 6 (\"title6\"), Platform: code -1 has no entry in the platform table"},
        {"title 7 (\"escape\"), TitlePictureFile: \"..\\DBFile\" leaves the bmp folder"},
        {"title 7 (\"escape\"), CoverFile: \"LINK.JPG\" leaves the bmp folder"},
        {"title 7 (\"escape\"), MediaFiles: \"/etc/passwd\" leaves the avi folder"},
        {"title 8 (\"\xEF\xBF\xBD\"), Title: does not decode as CP932"},
        {"title 8 (\"\xEF\xBF\xBD\"), RomInfo: does not decode as CP932"},
    };
    const TToolRun run = Check();
    EXPECT_EQ(run.Status, 1) << run.Err;
    std::vector<std::string> lines = run.OutLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "checked 9 titles: " + std::to_string(expected.size()) + " problems found");
    // The summary is taken off so that the remaining lines are problems only and their number can
    // be compared with the list.
    lines.pop_back();
    EXPECT_EQ(lines.size(), expected.size()) << run.Out;
    for (const auto &parts : expected) {
        // A line matches when it holds all parts of the entry. The count must be 1, so a problem
        // reported twice fails just like one that is lost.
        const auto matches = std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string &part) { return line.find(part) != std::string::npos; });
        });
        EXPECT_EQ(matches, 1) << "expected once: " << parts.front() << "\nin:\n" << run.Out;
    }
}

TEST_F(DiscTool, CheckOfADiscThatCannotBeReadExits2)
{
    TToolRun run = Check();  // no disc at all
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("DBFile"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");

    // An empty genre text with a genre outside the table stops the program's start.
    TSoft soft;
    // GenreName stays blank, so the reader has to look up genre 99 and finds nothing. With a text
    // of its own, as title 5 has above, a genre outside the table is only one reported problem.
    soft.Genre = 99;
    const TRecordBytes record = WriteRecord(soft);
    folder.Write("disc/DBFile", std::vector<uint8_t>(record.begin(), record.end()));
    run = Check();
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("99"), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

TEST_F(DiscTool, EveryCommandRefusesACatalogThatIsNoRegularFileAtOnce)
{
    fs::create_directories(Disc());
    ReplaceByFifo(Disc() / "DBFile");  // no writer: opening it to read would wait for ever
    // A folder under the catalog's name is the second kind of wrong file, beside the FIFO.
    fs::create_directories(folder / "folder-disc/DBFile");
    // /dev/zero opens at once but never ends, so refusing only what blocks on opening would not be
    // enough. Scramble is included since it reads its source file too.
    const std::vector<std::vector<std::string>> commands = {
        {"dump", (Disc() / "DBFile").string()},
        {"find", (Disc() / "DBFile").string(), "--keyword", "x"},
        {"check", Disc().string()},
        {"scramble", (Disc() / "DBFile").string(), (folder / "out.bin").string()},
        {"check", (folder / "folder-disc").string()},
        {"dump", "/dev/zero"},
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        const auto start = std::chrono::steady_clock::now();
        const TToolRun run = Tool(command);
        // A read that waits never returns; the bound leaves room for a busy machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("not a regular file"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

TEST_F(DiscTool, CheckLooksUpThousandsOfNamesOfAnotherCaseInABigFolder)
{
    // 3,000 titles name their pictures in lower case; bmp/ holds 20,000
    // files in upper case.
    constexpr int Titles = 3000, Files = 20000;
    // Encoded and scrambled once, then written 20,000 times, which keeps the preparation short.
    const std::vector<uint8_t> picture = Scrambled(EncodeBmp(MakeTestImage(4, 4)));
    char name[32];
    for (int i = 0; i < Files; ++i) {
        std::snprintf(name, sizeof name, "disc/bmp/PIC%05d.BMP", i);
        folder.Write(name, picture);
    }
    // The stream makes no folders, so it relies on the loop above having created disc/. The
    // catalog is written directly, without a source or a build.
    std::ofstream catalog(Disc() / "DBFile", std::ios::binary);
    for (int i = 0; i < Titles; ++i) {
        TSoft soft;
        soft.Title = "title" + std::to_string(i);
        soft.Platform = 1;
        soft.Genre = 1;
        // Files / Titles is 6 in whole numbers, so the names are spread over the folder and the
        // last is 2999 x 6 = 17994, still below 20,000. Each one therefore has a file that differs
        // from it only in case.
        std::snprintf(name, sizeof name, "pic%05d.bmp", i * (Files / Titles));
        soft.TitlePictureFile = name;
        const TRecordBytes record = WriteRecord(soft);
        catalog.write(reinterpret_cast<const char *>(record.data()), record.size());
    }
    catalog.close();

    // Reading the whole folder anew for each name would pass over 3,000 x 20,000 = 60 million
    // entries. No time is measured here, so such a lookup would show as a very slow test and not
    // as a failed one.
    const TToolRun run = Check();
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out, "checked 3000 titles: no problems\n");
}

TEST_F(DiscTool, CheckWithoutItsProgramSaysWhereItLookedAndReadsNothing)
{
    // The tool stands alone in a new folder, without the check program it expects next to itself.
    const fs::path tool = folder / "alone/sorvanto-disc";
    fs::create_directories(tool.parent_path());
    fs::copy_file(SORVANTO_DISC_TOOL, tool);
    // The copy is started by its path, since Tool would run the tool where it was built. There is
    // no disc either, and the message must still be about the missing program, which shows that it
    // is looked for before the disc is read.
    const TToolRun run = RunProgram(tool, {"check", Disc().string()}, folder.Path());
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("sorvanto-disc: the check program sorvanto-disc-check is missing (looked for "
                                    + (folder / "alone/sorvanto-disc-check").string() + " and "))
        << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

// Only the check program loads the picture decoders and the media player;
// every other command of the tool starts without them.
// Beside the C and C++ runtime (and the sanitizers' in a sanitized build),
// only the libraries that read and write disc images.
TEST(DiscToolProgram, LinksNeitherQtNorThePictureAndMediaLibraries)
{
    TTempFolder scratch;
    // readelf lists what the file asks the loader for, so the tool isn't started and only its
    // direct dependencies are seen.
    const TToolRun run = RunProgram("/usr/bin/readelf", {"--dynamic", SORVANTO_DISC_TOOL}, scratch.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    // If no library were listed at all, the checks below would pass without having tested
    // anything.
    ASSERT_NE(run.Out.find("(NEEDED)"), std::string::npos) << run.Out;
    for (const char *library : {"libQt6", "libmpv", "libturbojpeg"})
        EXPECT_EQ(run.Out.find(library), std::string::npos) << run.Out;
    // Built position-independent, the tool reaches its thread-local data
    // through the dynamic loader (__tls_get_addr), which it then names.
    const std::set<std::string> allowed = {"libstdc++.so.6", "libgcc_s.so.1", "libc.so.6", "libm.so.6",
                                           "ld-linux-x86-64.so.2", "libcdio.so.19", "libiso9660.so.11", "libisofs.so.6",
                                           // the codecs of CHD images
                                           "libz.so.1", "liblzma.so.5", "libzstd.so.1", "libFLAC.so.12"};
    // The names are compared whole, version number included, so a library that changes its soname
    // needs a new entry in the list above.
    for (const std::string &line : run.OutLines())
        if (const size_t open = line.find("Shared library: ["); open != std::string::npos) {
            // The text searched for is 17 characters long, so the name starts at open + 17 and
            // ends before the bracket. For "[libc.so.6]" the closing bracket is at open + 26,
            // which leaves 9 characters.
            const std::string library = line.substr(open + 17, line.find(']', open) - open - 17);
            const bool sanitizer = library.starts_with("libasan.so") || library.starts_with("libubsan.so");
            EXPECT_TRUE(allowed.count(library) || sanitizer) << library;
        }
}

TEST(DemoDisc, IsCleanAndHoldsWhatADemoShows)
{
    TTempFolder scratch;
    // The image the build writes of it too.
    for (const char *disc : {SORVANTO_DEMO_DISC, SORVANTO_DEMO_IMAGE}) {
        // The folder and the image must give the same result, with the same number of titles.
        const TToolRun check = RunDiscTool({"check", disc}, scratch.Path());
        EXPECT_EQ(check.Status, 0) << disc << ": " << check.Out << check.Err;
        EXPECT_EQ(check.Out, "checked 320 titles: no problems\n") << disc;
        EXPECT_EQ(check.Err, "") << disc;
    }

    // The contents are looked at in the folder's catalog only; the image is covered by the check
    // above.
    const TToolRun dump = RunDiscTool({"dump", std::string(SORVANTO_DEMO_DISC) + "/DBFile"}, scratch.Path());
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    std::set<int> platforms, genres;
    std::set<std::string> titles;
    int undecidedDates = 0, changedPrices = 0, commercials = 0, demos = 0, pictures = 0;
    for (const std::string &line : dump.OutLines()) {
        const json title = json::parse(line);
        platforms.insert(title["Platform"].get<int>());
        genres.insert(title["Genre"].get<int>());
        titles.insert(title["Title"].get<std::string>());
        // A comparison counts as 0 or 1, so these lines add up how many titles have each property.
        undecidedDates += title["ReleaseDate"] == 0;
        changedPrices += title["PrevPrice"].get<int>() > 0;
        commercials += title["HasCM"].get<bool>();
        demos += title["HasDemo"].get<bool>();
        pictures += title["HasGraph"].get<bool>();
    }
    // Names are counted once each, so with 320 titles up to 20 may repeat an earlier name.
    EXPECT_GE(titles.size(), 300u);
    // The platforms must be exactly these seven, so a title with code 0 would fail. The genres are
    // only tested for presence, and others beside 1 to 13 would pass.
    EXPECT_EQ(platforms, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    for (int genre = 1; genre <= 13; ++genre)
        EXPECT_TRUE(genres.count(genre)) << "genre " << genre;
    EXPECT_GT(undecidedDates, 0);
    EXPECT_GT(changedPrices, 0);
    EXPECT_GT(commercials, 0);
    EXPECT_GT(demos, 0);
    EXPECT_GT(pictures, 0);
}
