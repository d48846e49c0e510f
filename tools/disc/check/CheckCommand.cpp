// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/check/CheckCommand.h"

#include "catalog/Cp932.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "platform/Disc.h"
#include "platform/MediaProbe.h"
#include "platform/OpenDisc.h"
#include "platform/PictureDecoder.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <variant>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// A media file that plays longer than this at full decoding speed is not
// vouched for.
constexpr auto MediaTimeLimit = 10s;

// The first bytes of a file, to tell its format.
std::string FileStart(const TByteSource &file, size_t size)
{
    // A file that cannot be read yields an empty start, which then fails the signature tests below
    // and is reported as the wrong format.
    try {
        const std::vector<uint8_t> bytes = ReadSourceStart(file, size);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception &) {
        return {};
    }
}

// What a media file holds when its name promises it; empty when it does.
std::optional<std::string> WrongMediaFormat(const std::string &name, const TByteSource &file)
{
    if (HasExtension(name, ".BMP")) {
        if (FileStart(file, 2) != "BM")
            return "is named .BMP but holds no BMP picture";
    } else if (HasExtension(name, ".AVI")) {
        // An AVI file starts with "RIFF", four bytes of size that are skipped, then "AVI ". The
        // length is tested first because compare throws when its start position lies beyond the
        // end of the string.
        const std::string start = FileStart(file, 12);
        if (start.size() < 12 || start.compare(0, 4, "RIFF") != 0 || start.compare(8, 4, "AVI ") != 0)
            return "is named .AVI but holds no AVI movie";
    }
    // Names with other extensions promise nothing that is tested here; playing the file decides.
    return std::nullopt;
}

// Shows how far the check has come on a terminal, once it has run for a
// second.
class TProgress {
public:
    explicit TProgress(int total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}
    ~TProgress()
    {
        // Returns to the start of the line and erases it, so the results are not printed after
        // leftover progress text. Nothing is sent if nothing was drawn.
        if (drawn_)
            std::fprintf(stderr, "\r\033[K");
    }

    void At(int title)
    {
        // Redraws at most every 100 ms. It is called between titles, so the line stands still
        // while a long movie is being played.
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now - start_ < 1s || now - last_ < 100ms)
            return;
        last_ = now;
        drawn_ = true;
        std::fprintf(stderr, "\rchecking title %d of %d", title + 1, total_);
    }

private:
    int total_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_;
};

class TDiscCheck {
public:
    TDiscCheck(const TDisc &disc, std::function<void(const std::string &)> tell) : disc_(disc), tell_(std::move(tell))
    {
    }

    // The number of problems told.
    size_t Run(const TSofts &softs)
    {
        TProgress progress(softs.Count());
        for (int i = 0; i < softs.Count(); ++i) {
            progress.At(i);
            Title(i, softs.Items(i));
        }
        return told_;
    }

private:
    // What came of a file named by the catalog, kept by the name: titles
    // name the same files again and again.
    using TOutcome = std::optional<std::string>;
    // Kept outcomes and checked files are forgotten beyond this many, so that
    // memory stays bounded whatever the disc names.
    static constexpr size_t MaxKept = 65536;

    void Title(int titleIndex, const TSoft &soft)
    {
        // Both must be set before the first check, since Report reads them. The pointer refers to
        // the caller's record and is replaced for the next title.
        titleIndex_ = titleIndex;
        soft_ = &soft;
        for (const TRecordTextField &field : RecordTextFields)
            if (!IsValidCp932(soft.*field.Member))
                Report(field.Name, "does not decode as CP932");
        // Codes index the table from 0: with 12 entries, 0 to 11 pass, while 12 and -1 are
        // reported.
        if (soft.Platform < 0 || static_cast<size_t>(soft.Platform) >= PlatformNames.size())
            Report("Platform", "code " + std::to_string(soft.Platform) + " has no entry in the platform table");
        if (soft.Genre < 0 || static_cast<size_t>(soft.Genre) >= GenreNames.size())
            Report("Genre", "code " + std::to_string(soft.Genre) + " has no entry in the genre table");
        Picture("TitlePictureFile", soft.TitlePictureFile, TPictureKind::Bitmap);
        Picture("CoverFile", soft.CoverFile, TPictureKind::Jpeg);
        Picture("BackCoverFile", soft.BackCoverFile, TPictureKind::Jpeg);
        const std::vector<std::string> lines = MediaLines(soft.MediaFiles);
        // Blank lines stay in the list so that they can be reported, with lines counted from 1
        // although titles are counted from 0.
        for (size_t line = 0; line < lines.size(); ++line) {
            if (lines[line].empty())
                Report("MediaFiles", "line " + std::to_string(line + 1) + " is blank");
            else
                Media(lines[line]);
        }
    }

    void Report(const std::string &field, const std::string &problem)
    {
        ++told_;
        tell_("title " + std::to_string(titleIndex_) + " (\"" + Cp932ToUtf8(soft_->Title) + "\"), " + field + ": "
              + problem);
    }

    static std::string Quoted(const std::string &name) { return "\"" + Cp932ToUtf8(name) + "\""; }

    template <typename TMap>
    static void Bound(TMap &map)
    {
        if (map.size() >= MaxKept)
            map.clear();
    }

    // The outcome of the name (of that kind of file), found the first time.
    void Named(const char *field, char kind, const std::string &name, const std::function<TOutcome()> &find)
    {
        std::string key = kind + name;
        auto known = named_.find(key);
        if (known == named_.end()) {
            TOutcome outcome = find();
            Bound(named_);
            known = named_.emplace(std::move(key), std::move(outcome)).first;
        }
        if (known->second)
            Report(field, *known->second);
    }

    // The regular file a name stands for, open, or why there is none.
    std::variant<std::shared_ptr<const TByteSource>, std::string> Find(const std::string &name, TDiscFolder folder)
    {
        TDiscFile lookup;
        try {
            lookup = disc_.Open(folder, name);
        } catch (const TFileError &error) {
            return Quoted(name) + " cannot be read: " + error.what();
        }
        switch (lookup.State) {
        case TDiscFileState::Found: return lookup.Source;
        case TDiscFileState::LeavesFolder: return Quoted(name) + " leaves the " + DiscFolderName(folder) + " folder";
        case TDiscFileState::Missing:
            return Quoted(name) + " is missing from the " + DiscFolderName(folder) + " folder";
        case TDiscFileState::NotRegular:
            return Quoted(name) + " is " + FileKindName(lookup.Kind) + ", not a regular file";
        }
        return Quoted(name) + " is missing from the " + DiscFolderName(folder) + " folder";
    }

    // Decoded whole, damage included, as the program would show it.
    void Picture(const char *field, const std::string &name, TPictureKind kind)
    {
        if (name.empty())
            return;  // the title has no such picture
        Named(field, kind == TPictureKind::Bitmap ? 'B' : 'J', name, [&]() -> TOutcome {
            auto found = Find(name, TDiscFolder::Bitmaps);
            if (auto *problem = std::get_if<std::string>(&found))
                return std::move(*problem);
            const auto &file = std::get<std::shared_ptr<const TByteSource>>(found);
            // Names that differ in letter case may find one file.
            const auto [known, isNew] = pictures_.try_emplace({file->Path(), kind});
            if (isNew) {
                try {
                    std::vector<uint8_t> bytes = ReadWholeSource(*file, MaxPictureFileBytes);
                    ScrambleBytes(bytes);
                    DecodePicture(kind, bytes, Cp932ToUtf8(name), TDecodeCheck::Strict);
                } catch (const std::runtime_error &error) {
                    known->second = error.what();
                }
            }
            TOutcome outcome = known->second;
            Bound(pictures_);
            return outcome;
        });
    }

    // Played through as the program would play it.
    void Media(const std::string &name)
    {
        Named("MediaFiles", 'M', name, [&]() -> TOutcome {
            auto found = Find(name, TDiscFolder::Media);
            if (auto *problem = std::get_if<std::string>(&found))
                return std::move(*problem);
            const auto &file = std::get<std::shared_ptr<const TByteSource>>(found);
            if (const auto wrong = WrongMediaFormat(name, *file))
                return Quoted(name) + " " + *wrong;
            const auto [known, isNew] = media_.try_emplace(file->Path());
            if (isNew) {
                if (!probe_)
                    probe_ = std::make_unique<TMediaProbe>();
                known->second = probe_->Play(file, name, MediaTimeLimit);
            }
            TOutcome outcome = known->second ? TOutcome(Quoted(name) + " " + *known->second) : std::nullopt;
            Bound(media_);
            return outcome;
        });
    }

    const TDisc &disc_;
    std::function<void(const std::string &)> tell_;
    size_t told_ = 0;
    int titleIndex_ = 0;
    const TSoft *soft_ = nullptr;
    std::unordered_map<std::string, TOutcome> named_;  // by the kind of file and the name
    // What each file checked so far came to.
    std::map<std::pair<fs::path, TPictureKind>, TOutcome> pictures_;
    std::map<fs::path, TOutcome> media_;
    std::unique_ptr<TMediaProbe> probe_;
};

}  // namespace

size_t CheckDisc(const fs::path &discPath, const std::function<void(const std::string &problem)> &tell, int *titles)
{
    // A file is checked only when it is a disc image: a catalog file, or
    // anything else, is no disc.
    if (KindOfFile(discPath) == TFileKind::Regular && !LooksLikeDiscImage(discPath))
        throw std::runtime_error(discPath.string()
                                 + " is no disc: check takes a disc folder or a disc image, and this file is "
                                   "neither (a catalog file is checked through the disc that holds it)");
    const std::shared_ptr<const TDisc> disc = OpenDisc(discPath);
    const std::shared_ptr<const TByteSource> catalog = disc->OpenCatalog();
    TSofts softs;
    softs.LoadFromSource(catalog);
    if (titles)
        *titles = softs.Count();
    size_t problems = 0;
    if (const uint64_t rest = catalog->Size() % TSoft::RecordSize; rest != 0) {
        tell("DBFile: the last " + std::to_string(rest) + " bytes are no whole record and are ignored");
        ++problems;
    }
    return problems + TDiscCheck(*disc, tell).Run(softs);
}

int RunCheck(const TCommandArgs &args)
{
    if (args.size() != 1)
        throw TUsageError("check takes one disc, a folder or a disc image");
    int titles = 0;
    const size_t problems = CheckDisc(
        args[0], [](const std::string &problem) { std::cout << problem << '\n'; }, &titles);
    std::cout << "checked " << titles << (titles == 1 ? " title: " : " titles: ")
              << (problems == 0   ? "no problems"
                  : problems == 1 ? "1 problem found"
                                  : std::to_string(problems) + " problems found")
              << '\n';
    FinishOutput();
    return problems == 0 ? 0 : 1;
}
