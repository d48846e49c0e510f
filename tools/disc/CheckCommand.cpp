/*
 * Loads a disc's DBFile and tests each title in turn, gathering problems as lines of text instead
 * of stopping at the first. CheckDisc makes a short-lived checker for each title, and all of them
 * append to one list, which keeps the lines in catalog order. Texts and codes are tested on the
 * record alone; pictures and media are looked up on the disc, and pictures are decoded too. A
 * catalog that cannot be loaded leaves by exception, while RunCheck prints the list and turns it
 * into the exit status.
 */
#include "tools/disc/CheckCommand.h"

#include "catalog/Cp932.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "platform/DiscFiles.h"
#include "platform/PictureDecoder.h"
#include "tools/disc/RecordWriter.h"

#include <iostream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class TTitleCheck {
public:
    TTitleCheck(const fs::path &discDir, int softNo, const TSoft &soft, std::vector<std::string> &problems)
        : discDir_(discDir), softNo_(softNo), soft_(soft), problems_(problems)
    {
    }

    void Run()
    {
        // Each table entry carries a pointer to a TSoft member, so a field added to the table is
        // checked here too.
        for (const TRecordTextField &field : RecordTextFields)
            if (!IsValidCp932(soft_.*field.Member))
                Report(field.Name, "does not decode as CP932");
        // The sign is tested first because a negative code cast to size_t would become a huge
        // number. Valid codes run from 0 to the table's size minus 1.
        if (soft_.Platform < 0 || static_cast<size_t>(soft_.Platform) >= PlatformNames.size())
            Report("Platform", "code " + std::to_string(soft_.Platform) + " has no entry in the platform table");
        if (soft_.Genre < 0 || static_cast<size_t>(soft_.Genre) >= GenreNames.size())
            Report("Genre", "code " + std::to_string(soft_.Genre) + " has no entry in the genre table");
        Picture("TitlePictureFile", soft_.TitlePictureFile, TPictureKind::Bitmap);
        Picture("CoverFile", soft_.CoverFile, TPictureKind::Jpeg);
        Picture("BackCoverFile", soft_.BackCoverFile, TPictureKind::Jpeg);
        for (const std::string &name : MediaFileNames(soft_.MediaFiles))
            Find("MediaFiles", name, TDiscFolder::Media);
    }

private:
    void Report(const std::string &field, const std::string &problem)
    {
        problems_.push_back("title " + std::to_string(softNo_) + " (\"" + Cp932ToUtf8(soft_.Title) + "\"), " + field
                            + ": " + problem);
    }

    // Gives the path only when the file was found; otherwise the problem is already reported and
    // callers just stop. For media files being found is the whole check.
    std::optional<fs::path> Find(const char *field, const std::string &name, TDiscFolder folder)
    {
        const TDiscFileLookup lookup = LookUpDiscFile(discDir_, folder, name);
        const std::string quoted = "\"" + Cp932ToUtf8(name) + "\"";
        if (lookup.State == TDiscFileState::LeavesFolder)
            Report(field, quoted + " leaves the " + DiscFolderName(folder) + " folder");
        else if (lookup.State == TDiscFileState::Missing)
            Report(field, quoted + " is missing from the " + DiscFolderName(folder) + " folder");
        else
            return lookup.Path;
        return std::nullopt;
    }

    void Picture(const char *field, const std::string &name, TPictureKind kind)
    {
        if (name.empty())
            return;  // the title has no such picture
        const auto file = Find(field, name, TDiscFolder::Bitmaps);
        if (!file)
            return;
        // ScrambleBytes turns the disc's bytes back into a plain picture. A std::runtime_error
        // from reading or decoding becomes a problem line, so the remaining checks still run.
        try {
            std::vector<uint8_t> bytes = ReadWholeFile(*file, MaxPictureFileBytes);
            ScrambleBytes(bytes);
            DecodePicture(kind, bytes, Cp932ToUtf8(name));
        } catch (const std::runtime_error &error) {
            Report(field, error.what());
        }
    }

    // References, not copies: folder, title and list must outlive the checker, which CheckDisc
    // uses within a single statement.
    const fs::path &discDir_;
    int softNo_;
    const TSoft &soft_;
    std::vector<std::string> &problems_;
};

}  // namespace

std::vector<std::string> CheckDisc(const fs::path &discDir)
{
    const fs::path catalog = discDir / "DBFile";
    TSofts softs;
    softs.LoadFromFile(catalog.string());
    std::vector<std::string> problems;
    std::error_code ec;
    const uintmax_t size = fs::file_size(catalog, ec);
    // A file of three records and 10 more bytes leaves a remainder of 10. If the size cannot be
    // had, this note is skipped.
    if (!ec && size % TSoft::RecordSize != 0)
        problems.push_back("DBFile: the last " + std::to_string(size % TSoft::RecordSize)
                           + " bytes are no whole record and are ignored");
    for (int i = 0; i < softs.Count(); ++i)
        TTitleCheck(discDir, i, softs.Items(i), problems).Run();
    return problems;
}

int RunCheck(const TCommandArgs &args)
{
    if (args.size() != 1)
        throw TUsageError("check takes one disc folder");
    const std::vector<std::string> problems = CheckDisc(args[0]);
    for (const std::string &problem : problems)
        std::cout << problem << '\n';
    // Lost output throws before a status is returned, so 0 or 1 is not given for a list that was
    // cut short.
    FinishOutput();
    return problems.empty() ? 0 : 1;
}
