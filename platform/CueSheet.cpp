// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CueSheet.h"

#include "catalog/RegularFile.h"
#include "platform/Disc.h"
#include "platform/DiscFiles.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view word)
{
    std::string upper(word);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return upper;
}

// The words of a line; a word in double quotes may hold blanks.
std::vector<std::string> Words(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return words;
        if (line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            words.emplace_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            const size_t end = std::min(line.find_first_of(" \t", at), line.size());
            words.emplace_back(line.substr(at, end - at));
            at = end;
        }
    }
}

struct TTrack {
    std::string Mode;  // as the sheet writes it, upper case
    size_t File;       // index into the sheet's files
    bool FirstOfFile;
    std::optional<std::string> Start;  // INDEX 01
};

std::optional<TSectorLayout> DeclaredLayout(const std::string &mode)
{
    for (const TSectorLayout &layout : {CookedSectors, RawMode1Sectors, RawMode2Sectors})
        if (mode == SectorLayoutName(layout))
            return layout;
    return std::nullopt;
}

}  // namespace

fs::path NamedFile(const fs::path &sheet, const std::string &name)
{
    const fs::path folder = fs::absolute(sheet).parent_path();
    const fs::path file = folder / name;
    const auto leaves = [&] {
        if (name.empty() || fs::path(name).is_absolute())
            return true;
        for (const fs::path &part : fs::path(name))
            if (part == "..")
                return true;
        return KindOfFile(file) != TFileKind::Missing && !LiesWithin(file, folder);
    };
    if (leaves())
        throw TDiscImageError(TDiscImageError::OutsideFolder, sheet,
                              "it names the file \"" + name + "\" outside its folder " + folder.string());
    return file;
}

TCueDataTrack ReadCueSheet(const fs::path &sheet)
{
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(sheet, MaxCueSheetBytes);
    } catch (const TFileError &error) {
        if (error.Problem != TFileError::TooLarge)
            throw;
        throw TDiscImageError(TDiscImageError::UnknownFormat, sheet,
                              "it is larger than a cue sheet can be (" + std::to_string(MaxCueSheetBytes) + " bytes)");
    }
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());

    std::vector<fs::path> files;
    std::vector<TTrack> tracks;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::vector<std::string> words = Words(text.substr(at, end - at));
        at = end + 1;
        if (words.empty())
            continue;
        const std::string command = Upper(words[0]);
        if (command == "FILE" && words.size() >= 2) {
            files.push_back(NamedFile(sheet, words[1]));
        } else if (command == "TRACK" && words.size() >= 3) {
            if (files.empty())
                throw TDiscImageError(TDiscImageError::UnknownFormat, sheet, "a TRACK comes before any FILE");
            const bool first = tracks.empty() || tracks.back().File != files.size() - 1;
            tracks.push_back({Upper(words[2]), files.size() - 1, first, std::nullopt});
        } else if (command == "INDEX" && words.size() >= 3 && !tracks.empty() && words[1] == "01") {
            tracks.back().Start = words[2];
        }
    }
    if (tracks.empty())
        throw TDiscImageError(TDiscImageError::UnknownFormat, sheet, "it is no cue sheet: it lists no TRACK");

    const auto data =
        std::find_if(tracks.begin(), tracks.end(), [](const TTrack &track) { return track.Mode != "AUDIO"; });
    if (data == tracks.end())
        throw TDiscImageError(TDiscImageError::NoDataTrack, sheet, "it lists audio tracks only");
    const auto layout = DeclaredLayout(data->Mode);
    if (!layout)
        throw TDiscImageError(TDiscImageError::UnsupportedMode, sheet,
                              "its first data track is " + data->Mode
                                  + "; only MODE1/2048, MODE1/2352 and MODE2/2352 are read");
    if (!data->FirstOfFile || data->Start.value_or("") != "00:00:00")
        throw TDiscImageError(TDiscImageError::UnknownFormat, sheet,
                              "its first data track does not begin its file (INDEX 01 00:00:00 of the file's "
                              "first track)");
    const fs::path &file = files[data->File];
    const TFileKind kind = KindOfFile(file);
    if (kind == TFileKind::Missing)
        throw TFileError(TFileError::Missing, file, kind, ENOENT);
    if (kind != TFileKind::Regular)
        throw TFileError(TFileError::NotRegular, file, kind);
    return {fs::absolute(file), *layout};
}
