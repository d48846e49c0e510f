// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CueSheet.h"

#include "catalog/Cp932.h"
#include "catalog/RegularFile.h"
#include "platform/Disc.h"
#include "platform/DiscFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Of an audio track, and of every track whose size its mode does not say.
constexpr uint32_t AudioSectorBytes = 2352;
constexpr uint32_t FramesPerSecond = 75;

// Finds the first data track of a cue sheet and returns its file's absolute path with its sector
// layout. ReadCueSheet cuts the text into lines, Words splits each line, and FILE, TRACK and INDEX
// lines fill two lists, in which a track refers to its file by index. A name outside the folder or
// a TRACK before any FILE throws during this pass; the choice of track and the checks on it wait
// until the whole sheet is parsed.
std::string Upper(std::string_view word)
{
    std::string upper(word);
    // std::toupper is undefined for negative values other than EOF, hence the step through
    // unsigned char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return upper;
}

// A line of the sheet that cannot be read: the error names its number.
[[noreturn]] void LineError(const fs::path &sheet, int line, const std::string &reason)
{
    throw TDiscImageError(TDiscImageError::CueSheetLine, sheet, "line " + std::to_string(line) + ": " + reason, line);
}

// The words of a line; a word in double quotes may hold blanks. Empty when
// a quote is not closed.
std::optional<std::vector<std::string>> Words(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return words;
        if (line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            words.emplace_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const size_t end = std::min(line.find_first_of(" \t", at), line.size());
            words.emplace_back(line.substr(at, end - at));
            at = end;
        }
    }
}

// The lines of the text with their numbers, counted from 1; a line ends at
// LF, CRLF or CR.
std::vector<std::pair<int, std::string_view>> Lines(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    std::vector<std::pair<int, std::string_view>> lines;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.emplace_back(++number, text.substr(at, end - at));
        at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

// "mm:ss:ff" in frames (sectors), or empty.
std::optional<uint64_t> Frames(const std::string &time)
{
    unsigned minutes = 0, seconds = 0, frames = 0;
    char end = 0;
    if (std::sscanf(time.c_str(), "%3u:%2u:%2u%c", &minutes, &seconds, &frames, &end) != 3 || seconds >= 60
        || frames >= FramesPerSecond || std::count(time.begin(), time.end(), ':') != 2)
        return std::nullopt;
    return (uint64_t{minutes} * 60 + seconds) * FramesPerSecond + frames;
}

struct TFile {
    std::string Name;  // as the sheet writes it
    std::string Type;  // BINARY, WAVE, ..., upper case
    int Line;
};

struct TTrack {
    size_t File;       // index into the sheet's files
    std::string Mode;  // as the sheet writes it, upper case
    uint32_t SectorBytes;
    int Line;
    std::optional<uint64_t> Start;     // INDEX 01, in frames from its file's start
    std::optional<uint64_t> Index0;    // INDEX 00
    uint64_t Pregap = 0, Postgap = 0;  // frames the disc holds that the file does not
};

std::optional<TSectorLayout> DeclaredLayout(const std::string &mode)
{
    for (const TSectorLayout &layout : SectorLayouts)
        if (mode == SectorLayoutName(layout))
            return layout;
    return std::nullopt;
}

// The bytes a sector of the track's mode takes in its file: the number after
// the mode's '/', 2352 for audio and for what says none.
uint32_t SectorBytesOf(const std::string &mode)
{
    const size_t slash = mode.find('/');
    if (slash != std::string::npos) {
        const std::string size = mode.substr(slash + 1);
        if (size == "2048" || size == "2324" || size == "2336" || size == "2352" || size == "2448")
            return static_cast<uint32_t>(std::stoul(size));
    }
    return mode == "CDG" ? 2448 : AudioSectorBytes;
}

// Names that differ only in letter case, as each form of a name compares
// them: CP932 names keep the second byte of a double-byte character.
std::string Folded(const std::string &name, bool cp932)
{
    if (cp932)
        return FoldCase(name);
    std::string folded = name;
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The entry of `folder` named `name`: exactly, else the first in byte order
// that differs only in letter case.
std::optional<fs::path> FindInFolder(const fs::path &folder, const std::string &name, bool cp932)
{
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    std::error_code error;
    if (fs::symlink_status(folder / name, error).type() != fs::file_type::not_found && !error)
        return folder / name;
    const std::string folded = Folded(name, cp932);
    std::optional<std::string> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (Folded(entry, cp932) == folded && (!found || entry < *found))
            found = entry;
    }
    if (!found)
        return std::nullopt;
    return folder / *found;
}

// The forms the sheet's bytes may name a file in: as they are, and
// converted to the other of CP932 and UTF-8 (a sheet written on Windows
// beside files unpacked under their UTF-8 names, or the other way round).
// Each with whether it is CP932.
std::vector<std::pair<std::string, bool>> NameForms(const std::string &name)
{
    std::vector<std::pair<std::string, bool>> forms;
    if (const auto cp932 = Utf8ToCp932(name)) {  // it is UTF-8
        forms.emplace_back(name, false);
        if (*cp932 != name)
            forms.emplace_back(*cp932, true);
    } else if (IsValidCp932(name)) {
        forms.emplace_back(name, true);
        forms.emplace_back(Cp932ToUtf8(name), false);
    } else {
        forms.emplace_back(name, false);
    }
    return forms;
}

// The parts of a FILE's name, split at '/' and '\' (in CP932, never at the
// second byte of a double-byte character).
std::vector<std::string> NameParts(const std::string &name, bool cp932)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < name.size(); ++i) {
        if (cp932 && IsCp932LeadByte(name[i]) && i + 1 < name.size()) {
            parts.back() += name.substr(i++, 2);
        } else if (name[i] == '/' || name[i] == '\\') {
            parts.emplace_back();
        } else {
            parts.back() += name[i];
        }
    }
    return parts;
}

// The file's frames (sectors), the tracks it holds laid end to end, the
// last one up to the file's end.
struct TParsedSheet {
    std::vector<TFile> Files;
    std::vector<TTrack> Tracks;
};

TParsedSheet Parse(const fs::path &sheet, std::string_view text)
{
    TParsedSheet parsed;
    for (const auto &[number, line] : Lines(text)) {
        const auto words = Words(line);
        if (!words)
            LineError(sheet, number, "a quote is not closed");
        if (words->empty())
            continue;
        const std::string command = Upper((*words)[0]);
        if (command == "FILE") {
            if (words->size() < 2)
                LineError(sheet, number, "FILE names no file");
            parsed.Files.push_back({(*words)[1], words->size() > 2 ? Upper((*words)[2]) : "BINARY", number});
        } else if (command == "TRACK") {
            if (words->size() < 3)
                LineError(sheet, number, "TRACK gives no number and mode");
            if (parsed.Files.empty())
                LineError(sheet, number, "a TRACK comes before any FILE");
            const std::string mode = Upper((*words)[2]);
            parsed.Tracks.push_back({parsed.Files.size() - 1, mode, SectorBytesOf(mode), number, {}, {}});
        } else if (command == "INDEX" || command == "PREGAP" || command == "POSTGAP") {
            if (parsed.Tracks.empty())
                LineError(sheet, number, command + " comes before any TRACK");
            const size_t timeAt = command == "INDEX" ? 2 : 1;
            const auto frames = words->size() > timeAt ? Frames((*words)[timeAt]) : std::nullopt;
            if (!frames)
                LineError(sheet, number, command + " gives no time as mm:ss:ff");
            TTrack &track = parsed.Tracks.back();
            if (command == "PREGAP")
                track.Pregap = *frames;
            else if (command == "POSTGAP")
                track.Postgap = *frames;
            else if ((*words)[1] == "01" || (*words)[1] == "1")
                track.Start = *frames;
            else if ((*words)[1] == "00" || (*words)[1] == "0")
                track.Index0 = *frames;
        }
        // REM (comments, and the sessions of a disc of several), CATALOG,
        // TITLE, PERFORMER, FLAGS, ISRC and the like do not place tracks.
    }
    for (size_t i = 0; i < parsed.Tracks.size(); ++i) {
        const TTrack &track = parsed.Tracks[i];
        if (!track.Start)
            LineError(sheet, track.Line, "the track has no INDEX 01");
        if (track.Index0 > track.Start)
            LineError(sheet, track.Line, "the track's INDEX 00 lies after its INDEX 01");
        // Within a file, tracks follow each other.
        if (i > 0 && parsed.Tracks[i - 1].File == track.File
            && track.Index0.value_or(*track.Start) < *parsed.Tracks[i - 1].Start)
            LineError(sheet, track.Line, "the track begins before the track before it in its file");
    }
    return parsed;
}

}  // namespace

fs::path NamedFile(const fs::path &sheet, const std::string &fileName, int line)
{
    const TFile file{fileName, {}, line};
    const fs::path folder = fs::absolute(sheet).parent_path();
    const auto within = [&](const fs::path &path) { return LiesWithin(path, folder); };
    bool leaves = file.Name.empty();
    std::optional<fs::path> outside;  // a file found that lies outside after all (a link)
    const auto forms = NameForms(file.Name);
    for (const auto &[name, cp932] : forms) {
        const std::vector<std::string> parts = NameParts(name, cp932);
        const bool absolute = parts.front().empty() || (parts.front().size() == 2 && parts.front()[1] == ':');
        leaves = leaves || absolute || std::ranges::find(parts, "..") != parts.end();
        if (absolute || std::ranges::find(parts, "..") != parts.end())
            continue;
        std::optional<fs::path> path = folder;
        for (const std::string &part : parts)
            if (path && part != "." && !part.empty())
                path = FindInFolder(*path, part, cp932);
        if (path && *path != folder) {
            if (within(*path))
                return *path;
            outside = path;
        }
    }
    for (const auto &[name, cp932] : forms)
        if (const auto bare = FindInFolder(folder, NameParts(name, cp932).back(), cp932)) {
            if (within(*bare))
                return *bare;
            outside = bare;
        }
    if (leaves || outside)
        throw TDiscImageError(TDiscImageError::OutsideFolder, sheet,
                              (file.Line > 0 ? "line " + std::to_string(file.Line) + ": " : std::string())
                                  + "it names the file \"" + file.Name + "\" outside its folder " + folder.string()
                                  + (outside ? "" : ", and no file of that name is inside it"));
    const std::vector<std::string> parts = NameParts(forms.front().first, forms.front().second);
    fs::path missing = folder;
    for (const std::string &part : parts)
        missing /= part;
    throw TFileError(TFileError::Missing, missing, TFileKind::Missing, ENOENT);
}

bool LooksLikeCueSheet(const std::string &start)
{
    for (const auto &[number, line] : Lines(start)) {
        const auto words = Words(line);
        if (!words)
            return Upper(line).find("FILE") != std::string::npos;  // a FILE line cut short, for the reader to tell
        if (words->empty())
            continue;
        const std::string command = Upper((*words)[0]);
        if (command == "REM")
            continue;
        // A TRACK first is a sheet that lost its FILE line, for the reader
        // to refuse by its line.
        return command == "FILE" || command == "CATALOG" || command == "CDTEXTFILE" || command == "PERFORMER"
               || command == "TITLE" || command == "SONGWRITER" || command == "TRACK";
    }
    return false;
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
    const TParsedSheet parsed =
        Parse(sheet, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    const std::vector<TTrack> &tracks = parsed.Tracks;
    if (tracks.empty())
        throw TDiscImageError(TDiscImageError::UnknownFormat, sheet, "it is no cue sheet: it lists no TRACK");

    const auto data = std::ranges::find_if(tracks, [](const TTrack &track) { return track.Mode != "AUDIO"; });
    if (data == tracks.end())
        throw TDiscImageError(TDiscImageError::NoDataTrack, sheet, "it lists audio tracks only");
    const auto layout = DeclaredLayout(data->Mode);
    if (!layout)
        throw TDiscImageError(TDiscImageError::UnsupportedMode, sheet,
                              "line " + std::to_string(data->Line) + ": its first data track is " + data->Mode
                                  + "; only MODE1 and MODE2 of 2048, 2352 or 2448 bytes are read");

    // The data track's place. The files lie one after the other, each
    // holding its tracks one after the other (each of its own sector size),
    // and the disc holds the pregaps and postgaps that no file does; the
    // disc's sector 0 is the first track's INDEX 01.
    const auto tracksOf = [&](size_t file) {
        std::vector<const TTrack *> held;
        for (const TTrack &track : tracks)
            if (track.File == file)
                held.push_back(&track);
        return held;
    };
    // The bytes of a file before the INDEX 01 of its k-th track.
    const auto bytesBefore = [](const std::vector<const TTrack *> &held, size_t k) {
        uint64_t before = *held[0]->Start * held[0]->SectorBytes;
        for (size_t i = 0; i < k; ++i)
            before += (*held[i + 1]->Start - *held[i]->Start) * held[i]->SectorBytes;
        return before;
    };
    const uint64_t origin = *tracks.front().Start + tracks.front().Pregap;
    uint64_t fileStart = 0;  // where the current file begins, with the gaps so far
    for (size_t f = 0;; ++f) {
        const TFile &file = parsed.Files[f];
        const std::vector<const TTrack *> held = tracksOf(f);
        uint64_t gaps = 0;  // of this file's tracks up to the current one
        if (f == data->File) {
            const size_t k = static_cast<size_t>(std::ranges::find(held, &*data) - held.begin());
            for (size_t i = 0; i < k; ++i)
                gaps += held[i]->Pregap + held[i]->Postgap;
            TTrackPlace place{bytesBefore(held, k), fileStart + gaps + data->Pregap + *data->Start - origin,
                              std::nullopt};
            if (k + 1 < held.size())
                place.Sectors = held[k + 1]->Index0.value_or(*held[k + 1]->Start) - *data->Start;
            const fs::path path = NamedFile(sheet, file.Name, file.Line);
            const TFileKind kind = KindOfFile(path);
            if (kind != TFileKind::Regular)
                throw TFileError(TFileError::NotRegular, path, kind);
            return {fs::absolute(path), *layout, place, data->Line};
        }
        // A file before the data track's: its length places what follows.
        if (file.Type != "BINARY" && file.Type != "MOTOROLA")
            throw TDiscImageError(TDiscImageError::UnsupportedMode, sheet,
                                  "line " + std::to_string(file.Line)
                                      + ": the data track's place on the disc depends on the length of the " + file.Type
                                      + " file \"" + file.Name + "\", which is not read");
        const uint64_t size = TRegularFileSource(NamedFile(sheet, file.Name, file.Line)).Size();
        uint64_t frames = size / AudioSectorBytes;
        if (!held.empty()) {
            const uint64_t before = bytesBefore(held, held.size() - 1);
            frames = *held.back()->Start + (size > before ? (size - before) / held.back()->SectorBytes : 0);
        }
        for (const TTrack *track : held)
            gaps += track->Pregap + track->Postgap;
        fileStart += frames + gaps;
    }
}
