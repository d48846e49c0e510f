// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/BuildCommand.h"

#include "catalog/Cp932.h"
#include "platform/DiscFiles.h"
#include "tools/disc/DiscSource.h"
#include "tools/disc/RecordWriter.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string SystemReason(int error)
{
    // generic_category() reads the number as an errno value, so callers pass errno from the system
    // call that has just failed.
    return std::generic_category().message(error);
}

// A folder beside the disc being written; removed again unless it became the disc.
class TStagingFolder {
public:
    // The staging folder shares outDir's parent so that Commit's rename normally stays on one file
    // system; rename fails between two.
    explicit TStagingFolder(const fs::path &outDir)
    {
        // A bare name such as "disc" has an empty parent path, and "." stands in for it.
        const fs::path parent = outDir.parent_path().empty() ? fs::path(".") : outDir.parent_path();
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec)
            throw std::runtime_error("cannot create " + parent.string() + ": " + ec.message());
        // For "out/disc" the pattern is "out/.disc.building-XXXXXX". mkdtemp overwrites the six X
        // in place, so afterwards the same string holds the real name.
        std::string pattern = (parent / ("." + outDir.filename().string() + ".building-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a folder beside " + outDir.string() + ": " + SystemReason(errno));
        // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
        // umask of 022 the folder gets 0777 & ~022 = 0755.
        path_ = pattern;
        // mkdtemp keeps the folder private; the disc gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(path_.c_str(), 0777 & ~mask);
    }
    // Runs on success and when an exception unwinds BuildDisc, so a half-written disc does not
    // stay behind. The error code keeps remove_all from throwing out of a destructor, which would
    // end the program.
    ~TStagingFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    // Two objects with one path would both remove the folder, so copying is ruled out.
    TStagingFolder(const TStagingFolder &) = delete;
    TStagingFolder &operator=(const TStagingFolder &) = delete;

    const fs::path &Path() const { return path_; }

    // The staged disc takes outDir's place; a disc already there is swapped
    // out in one step and then removed.
    void Commit(const fs::path &outDir)
    {
        // RENAME_EXCHANGE needs both names to exist, so this test picks between swap and plain
        // rename. In a swap outDir names the old disc or the new one at every moment and is never
        // absent.
        if (fs::exists(fs::symlink_status(outDir))) {
            if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, outDir.c_str(), RENAME_EXCHANGE) != 0)
                throw std::runtime_error("cannot replace " + outDir.string() + ": " + SystemReason(errno));
            return;  // path_ now holds the old disc and goes with this object
        }
        if (::rename(path_.c_str(), outDir.c_str()) != 0)
            throw std::runtime_error("cannot create " + outDir.string() + ": " + SystemReason(errno));
        // The folder now lives under outDir's name; an empty path_ tells the destructor to remove
        // nothing.
        path_.clear();
    }

private:
    fs::path path_;
};

// Passes when outDir does not exist, is an empty folder or holds a DBFile, and throws otherwise.
// BuildDisc calls it before staging, because Commit itself replaces whatever it finds.
void RefuseToReplaceWhatIsNoDisc(const fs::path &outDir)
{
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder counts as a link and is refused
    // below.
    const fs::file_status status = fs::symlink_status(outDir, ec);
    if (!fs::exists(status))
        return;
    if (!fs::is_directory(status))
        throw std::runtime_error(outDir.string() + " exists and is not a folder; it is not replaced");
    // is_empty returns false when it fails, so a folder that cannot be listed is refused as well.
    if (!fs::exists(outDir / "DBFile") && !fs::is_empty(outDir, ec))
        throw std::runtime_error(outDir.string() + " is a folder that holds no disc (no DBFile); it is not replaced");
}

void WriteFile(const fs::path &file, const std::vector<uint8_t> &bytes)
{
    std::error_code ec;
    // The error is ignored here because a missing folder makes the open below fail, and the stream
    // keeps that state until the final test.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the test has to come after it.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string() + ": " + SystemReason(errno));
}

// Fills the staging folder from the source folder. One writer serves all titles, since copied_ has
// to span them.
class TDiscWriter {
public:
    TDiscWriter(const fs::path &sourceDir, const fs::path &discDir) : sourceDir_(sourceDir), discDir_(discDir) {}

    void WriteCatalog(const std::vector<TSoft> &softs) const
    {
        // Records follow one another in source order with no header between them; an empty source
        // gives an empty DBFile.
        std::vector<uint8_t> catalog;
        catalog.reserve(softs.size() * TSoft::RecordSize);
        for (const TSoft &soft : softs) {
            const TRecordBytes record = WriteRecord(soft);
            catalog.insert(catalog.end(), record.begin(), record.end());
        }
        WriteFile(discDir_ / "DBFile", catalog);
    }

    void CopyFilesOf(size_t position, const TSoft &soft)
    {
        // The label goes into error messages and the pointer avoids copying the name. An empty
        // name means the title has no such picture.
        for (const auto &[field, name] :
             {std::pair{"TitlePictureFile", &soft.TitlePictureFile}, std::pair{"CoverFile", &soft.CoverFile},
              std::pair{"BackCoverFile", &soft.BackCoverFile}})
            if (!name->empty())
                Copy(position, soft, field, *name, TDiscFolder::Bitmaps);
        for (const std::string &name : MediaFileNames(soft.MediaFiles))
            Copy(position, soft, "MediaFiles", name, TDiscFolder::Media);
    }

private:
    // A picture is scrambled on its way; a media file is copied as it is.
    void Copy(size_t position, const TSoft &soft, const char *field, const std::string &name, TDiscFolder folder)
    {
        const std::string folderName = DiscFolderName(folder);
        // The UTF-8 form serves the lookup and the messages; the target path is built from the
        // name as the record holds it.
        const std::string sourceName = Cp932ToUtf8(name);
        // Always throws, so the code after a failed test can rely on what was tested.
        const auto fail = [&](const std::string &problem) {
            throw std::runtime_error("title " + std::to_string(position) + " (\"" + Cp932ToUtf8(soft.Title) + "\"), "
                                     + field + ": \"" + sourceName + "\" " + problem);
        };
        const auto components = SplitDiscName(name);
        if (!components)
            fail("leaves the " + folderName + " folder");
        fs::path relative = folderName;
        for (const std::string &component : *components)
            relative /= component;
        // Titles may share a file; the second request for the same target ends here. Inserting
        // before the copy is harmless, as a failed copy throws and abandons the whole build.
        if (!copied_.insert(relative).second)
            return;

        const TDiscFileLookup source = LookUpDiscFile(sourceDir_, folder, sourceName);
        if (source.State == TDiscFileState::LeavesFolder)
            fail("leads out of " + (sourceDir_ / folderName).string());
        if (source.State == TDiscFileState::Missing)
            fail("is not in " + (sourceDir_ / folderName).string());
        std::vector<uint8_t> bytes = ReadWholeFile(source.Path);
        // Scrambling works in place and undoes itself: CheckDisc applies the same function to get
        // the picture back.
        if (folder == TDiscFolder::Bitmaps)
            ScrambleBytes(bytes);
        WriteFile(discDir_ / relative, bytes);
    }

    fs::path sourceDir_;
    fs::path discDir_;
    // Target paths relative to the disc, folder name included, that have been handled so far.
    std::set<fs::path> copied_;
};

}  // namespace

void BuildDisc(const fs::path &sourceFile, const fs::path &outDirAsGiven)
{
    // "disc/" names the folder disc, whose staging folder lies beside it.
    fs::path outDir = outDirAsGiven.lexically_normal();
    // Normalizing keeps a trailing slash, so "out/disc/" has no file name and its parent path is
    // "out/disc".
    if (!outDir.has_filename())
        outDir = outDir.parent_path();
    // Reading the source and vetting outDir come first, so a faulty source or a refused target
    // fails before anything is created.
    const std::vector<TSoft> softs = ReadDiscSource(sourceFile);
    RefuseToReplaceWhatIsNoDisc(outDir);
    TStagingFolder staging(outDir);
    fs::create_directories(staging.Path() / "bmp");
    fs::create_directories(staging.Path() / "avi");

    // Pictures and media are sought beside the source file, not in the working directory.
    const fs::path sourceDir = sourceFile.parent_path().empty() ? fs::path(".") : sourceFile.parent_path();
    TDiscWriter writer(sourceDir, staging.Path());
    writer.WriteCatalog(softs);
    for (size_t i = 0; i < softs.size(); ++i)
        writer.CopyFilesOf(i, softs[i]);
    // Must stay last: until here an existing disc is untouched, and any exception leaves it so.
    staging.Commit(outDir);
}

int RunBuild(const TCommandArgs &args)
{
    if (args.size() != 2)
        throw TUsageError("build takes a source file and a disc folder");
    BuildDisc(args[0], args[1]);
    return 0;
}
