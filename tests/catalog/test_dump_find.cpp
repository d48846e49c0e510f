// sorvanto-disc dump and find, run as the program on catalogs written here.

#include "RecordBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the sorvanto-disc program in a child process and checks its exit status, standard output
// and standard error. A fixture gives each test a folder of its own, writes catalogs there from
// record fields, and starts the tool with that folder as its working directory. The output goes
// through files into a TRun, which the tests compare as text or parse line by line as JSON. A
// derived fixture adds one fixed catalog, so that searches can be checked by record number.
struct TRun {
    // Stays -1 when the fork or the wait fails, or when a signal ends the tool, so it matches no
    // real exit status.
    int status = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps each byte as the tool wrote it. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A closing newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class TDiscTool : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests of different names do not share
        // files. It is removed first because an aborted run may have left it behind.
        dir_ = fs::path(testing::TempDir())
               / ("disc-tool-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Tests can pass the bare name to the tool, since Run() starts it in this same folder.
    std::string WriteCatalog(const std::vector<TRecordFields> &titles, const std::string &name = "DBFile")
    {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the catalog is completely
        // written before the tool starts.
        std::ofstream(path, std::ios::binary) << BuildCatalog(titles);
        return path.string();
    }

    // Runs the tool in the test's folder.
    TRun Run(const std::vector<std::string> &args)
    {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const pid_t child = fork();
        if (child == 0) {
            // The pointers borrow the strings of args, which outlive them here; execv copies the
            // text into the new program. The casts are needed only because its signature takes
            // non-const pointers.
            std::vector<char *> argv{const_cast<char *>(SORVANTO_DISC_TOOL)};
            for (const std::string &arg : args)
                argv.push_back(const_cast<char *>(arg.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            // Both files are opened before chdir, so their paths still resolve if dir_ is
            // relative.
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0 || chdir(dir_.c_str()) != 0)
                _exit(127);
            // execv returns only on failure. _exit then ends the child at once, without flushing
            // the stdio buffers copied from the test process or running its exit handlers.
            execv(SORVANTO_DISC_TOOL, argv.data());
            _exit(127);
        }
        TRun run;
        int status = 0;
        // The wait comes before the files are read, so that the output is complete.
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

    fs::path dir_;
};

TEST_F(TDiscTool, DumpPrintsEveryTitleAsOneJsonLine)
{
    // The first record fills the fields with distinct values and holds text that JSON must escape:
    // quotes, a backslash and line breaks. The lone byte 80 after its title must come out as
    // U+FFFD.
    TRecordFields first;
    first.Title = Sjis("ﾃﾆｽ \"王\"") + "\x80";
    first.Platform = 2;
    first.ReleaseDate = 35796;
    first.Price = 4800;
    first.PriceTax = 1;
    first.Genre = 8;
    first.PrevPrice = 6800;
    first.PrevPriceTax = 1;
    first.RomInfo = "8M ROM";
    first.Description = Sjis("一行目\r\n\\a二行目");
    first.MediaFiles = "op.avi\r\n10.AVI";
    first.TitlePictureFile = "T001.BMP";
    first.CoverFile = "C001.JPG";
    first.BackCoverFile = "B001.JPG";
    TRecordFields second;
    second.Title = "B";
    second.Genre = 3;
    second.GenreName = Sjis("独自");
    // The second record takes the odd values: a date that is not a number, a negative price and a
    // genre name of its own, which must win over the name for code 3.
    second.ReleaseDate = std::nan("");
    second.Price = -1;
    second.MediaFiles = "s.bmp";
    WriteCatalog({first, second});

    const TRun run = Run({"dump", "DBFile"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);

    // ordered_json keeps the keys as printed, so their order can be compared; plain json would
    // sort them.
    const auto title = nlohmann::ordered_json::parse(lines[0]);
    std::vector<std::string> keys;
    for (const auto &item : title.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "SoftNo", "Title", "Platform", "ReleaseDate", "Price", "PriceTax", "Genre",
                        "GenreName", "PrevPrice", "PrevPriceTax", "RomInfo", "Description", "MediaFiles",
                        "TitlePictureFile", "CoverFile", "BackCoverFile", "HasCM", "HasDemo", "HasGraph",
                        "ReleaseDateText", "ReleaseDateTextFull", "PriceText", "PriceTextFull"}));
    EXPECT_EQ(title["SoftNo"], 0);
    EXPECT_EQ(title["Title"], "ﾃﾆｽ \"王\"\uFFFD");
    EXPECT_EQ(title["Platform"], 2);
    EXPECT_TRUE(title["ReleaseDate"].is_number());
    EXPECT_EQ(title["ReleaseDate"], 35796.0);
    EXPECT_EQ(title["Price"], 4800);
    EXPECT_EQ(title["PriceTax"], 1);
    EXPECT_EQ(title["Genre"], 8);
    EXPECT_EQ(title["GenreName"], "スポーツゲーム");
    EXPECT_EQ(title["PrevPrice"], 6800);
    EXPECT_EQ(title["PrevPriceTax"], 1);
    EXPECT_EQ(title["RomInfo"], "8M ROM");
    EXPECT_EQ(title["Description"], "一行目\r\n\\a二行目");
    EXPECT_EQ(title["MediaFiles"], "op.avi\r\n10.AVI");
    EXPECT_EQ(title["TitlePictureFile"], "T001.BMP");
    EXPECT_EQ(title["CoverFile"], "C001.JPG");
    EXPECT_EQ(title["BackCoverFile"], "B001.JPG");
    // Two .avi names, one in capitals, go with HasCM and HasDemo; the other record's s.bmp goes
    // with HasGraph.
    EXPECT_EQ(title["HasCM"], true);
    EXPECT_EQ(title["HasDemo"], true);
    EXPECT_EQ(title["HasGraph"], false);
    EXPECT_EQ(title["ReleaseDateText"], "1998/01/01");
    EXPECT_EQ(title["ReleaseDateTextFull"], "1998/01/01 発売");
    EXPECT_EQ(title["PriceText"], "4,800");
    // A previous price puts the old amount and an arrow before the current one, each with its own
    // tax note.
    EXPECT_EQ(title["PriceTextFull"], "6,800 円 (税込) → 4,800 円 (税込)");

    const auto other = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(other["SoftNo"], 1);
    EXPECT_EQ(other["GenreName"], "独自");
    EXPECT_TRUE(other["ReleaseDate"].is_null()) << "JSON has no NaN";
    EXPECT_EQ(other["Price"], -1);
    EXPECT_EQ(other["HasGraph"], true);
    EXPECT_EQ(other["PriceTextFull"], "-1 円(税別)");
}

TEST_F(TDiscTool, DumpReadsDBFileOfTheWorkingFolderByDefault)
{
    TRecordFields f;
    f.Title = "HERE";
    WriteCatalog({f, f, f});
    const TRun run = Run({"dump"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    // The three records are identical, so SoftNo 2 on the last line shows that the number is the
    // record's position, counted from 0.
    EXPECT_EQ(nlohmann::json::parse(lines[2])["SoftNo"], 2);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["Title"], "HERE");
}

// No titles is a success, and the output holds not even an empty line.
TEST_F(TDiscTool, DumpOfAnEmptyCatalogPrintsNothing)
{
    WriteCatalog({});
    const TRun run = Run({"dump", "DBFile"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

// One row of the search catalog. Its index in FindTitles is the number that find prints, so moving
// a row changes the expected results.
struct TTitle {
    const char *title;  // UTF-8
    int32_t platform, genre;
    double date;
    int32_t price;
    const char *media;
};

// 33025: 1 June 1990; 31048: 1 January 1985; 36160: 31 December 1998.
const TTitle FindTitles[] = {
    {"テニスキング", 3, 8, 33025, 4800, "op.avi"},
    {"ﾃﾆｽ ｸﾗﾌﾞ", 1, 8, 0, 0, ""},
    {"ABC Quest", 3, 12, 31048, 6800, "s1.bmp"},
    {"ａｂｃパズル", 2, 10, 36160, 9000, ""},
    {"abcの冒険", 1, 13, 31048, 1000, "1.avi"},
    {"マイナス", 2, 1, 33025, -1, ""},
};

class TFind : public TDiscTool {
protected:
    void SetUp() override
    {
        // The base class makes dir_, which WriteCatalog() needs.
        TDiscTool::SetUp();
        std::vector<TRecordFields> records;
        for (const TTitle &t : FindTitles) {
            TRecordFields f;
            f.Title = Sjis(t.title);
            f.Platform = t.platform;
            f.Genre = t.genre;
            f.ReleaseDate = t.date;
            f.Price = t.price;
            f.MediaFiles = t.media;
            records.push_back(f);
        }
        WriteCatalog(records, "catalog.bin");
    }
};

// Each case lists the record numbers in the order printed. Keywords match across letter case and
// character width: half-width ﾃﾆｽ finds テニス, and full-width ＡＢＣ finds abc. Record 5, priced -1,
// appears only when --price-from is lowered to -1. Sorting is ascending, and records with equal
// keys keep their catalog order.
TEST_F(TFind, SearchesAndSortsAsTheProgramDoes)
{
    // In the last case "abc" leaves 2, 3 and 4. --video drops 3, which has no media, but keeps 2,
    // whose only file is a .bmp. By price, 4 (1000) then comes before 2 (6800).
    const struct {
        std::vector<std::string> args;
        std::string found;
    } cases[] = {
        {{}, "0\n1\n2\n3\n4\n"},
        {{"--keyword", "ﾃﾆｽ"}, "0\n1\n"},
        {{"--keyword", "ＡＢＣ"}, "2\n3\n4\n"},
        {{"--keyword", ""}, "0\n1\n2\n3\n4\n"},
        {{"--genre", "8"}, "0\n1\n"},
        {{"--genre", "-1"}, "0\n1\n2\n3\n4\n"},
        {{"--platform", "1"}, "1\n4\n"},
        {{"--year-from", "1990"}, "0\n3\n"},
        {{"--year-to", "1985"}, "1\n2\n4\n"},
        {{"--year-from", "1990", "--year-to", "1985"}, ""},
        {{"--price-from", "1000", "--price-to", "5000"}, "0\n4\n"},
        {{"--price-from", "-1"}, "0\n1\n2\n3\n4\n5\n"},
        {{"--video"}, "0\n2\n4\n"},
        {{"--sort", "platform"}, "1\n4\n3\n0\n2\n"},
        {{"--sort", "date"}, "1\n2\n4\n0\n3\n"},
        {{"--sort", "price"}, "1\n4\n0\n2\n3\n"},
        {{"--sort", "genre"}, "0\n1\n3\n2\n4\n"},
        {{"--keyword", "abc", "--sort", "price", "--video"}, "4\n2\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"find", "catalog.bin"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRun run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.found) << testing::PrintToString(c.args);
    }
}

TEST_F(TFind, TheCatalogFileMayFollowTheOptions)
{
    // The 1 belongs to --platform and must not be taken for the catalog's name.
    const TRun run = Run({"find", "--platform", "1", "catalog.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\n4\n");
}

TEST_F(TFind, BadArgumentsAndUnreadableCatalogsExitWithStatusTwo)
{
    // A folder exists but cannot be read as a catalog, so it fails for another reason than
    // "missing".
    fs::create_directory(dir_ / "folder");
    // Numbers must be whole and fit 32 bits: "8x" is refused, and 2147483648 is one above the
    // largest value. The two odd keywords are a character that code page 932 lacks and a byte that
    // is not UTF-8. Giving an option twice is an error too, not a case of the last one winning.
    const std::vector<std::string> cases[] = {
        {},
        {"nonsense"},
        {"dump", "catalog.bin", "other"},
        {"dump", "--all"},
        {"dump", "missing"},
        {"dump", "folder"},
        {"find", "missing"},
        {"find", "catalog.bin", "other"},
        {"find", "catalog.bin", "--colour", "red"},
        {"find", "catalog.bin", "--genre"},
        {"find", "catalog.bin", "--genre", "eight"},
        {"find", "catalog.bin", "--genre", "8x"},
        {"find", "catalog.bin", "--price-to", "2147483648"},
        {"find", "catalog.bin", "--year-from", ""},
        {"find", "catalog.bin", "--sort", "title"},
        {"find", "catalog.bin", "--keyword", "\xF0\x9F\x98\x80"},
        {"find", "catalog.bin", "--keyword", "\xff"},
        {"find", "catalog.bin", "--genre", "1", "--genre", "2"},
    };
    for (const std::vector<std::string> &args : cases) {
        const TRun run = Run(args);
        const std::string shown = testing::PrintToString(args);
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        const std::vector<std::string> lines = Lines(run.err);
        // Exactly one line is expected, so a usage text printed after the message would fail here.
        ASSERT_EQ(lines.size(), 1u) << shown << ": " << run.err;
        EXPECT_TRUE(lines[0].starts_with("sorvanto-disc: ")) << lines[0];
    }
}

TEST_F(TFind, UnreadableCatalogMessageNamesThePathAndTheReason)
{
    const TRun run = Run({"find", "missing"});
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

// Record 0 is good, yet nothing may be printed: a bad genre anywhere must stop the dump before its
// first line. The message counts records from 0, so the second one is "record 1".
TEST_F(TDiscTool, GenreWithoutNameIsReportedWithItsRecord)
{
    TRecordFields bad;
    bad.Genre = 14;
    WriteCatalog({TRecordFields{}, bad});
    const TRun run = Run({"dump"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("record 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("genre code 14"), std::string::npos) << run.err;
}

TEST_F(TDiscTool, HelpListsTheCommands)
{
    const TRun run = Run({"--help"});
    EXPECT_EQ(run.status, 0);
    // Only the command forms are searched for, which leaves the rest of the help free to change.
    EXPECT_NE(run.out.find("sorvanto-disc dump [DBFILE]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("sorvanto-disc find [DBFILE]"), std::string::npos) << run.out;
}

} // namespace
