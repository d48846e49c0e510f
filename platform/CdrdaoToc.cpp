// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CdrdaoToc.h"

#include "catalog/RegularFile.h"
#include "platform/CueSheet.h"
#include "platform/Disc.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Turns the text of a cdrdao table into image tracks that say from which byte of which file, and
// at which sectors of the disc, a volume is read. The text is first cut into tokens; one pass over
// them then takes a bare word as a statement, which reads its arguments by moving the shared index
// on. Statements after a TRACK add to one open track, which is settled when the next TRACK or the
// end of the table comes, so sector numbers build up in table order. Audio tracks count toward
// that position but get no file or place.
constexpr uint64_t AudioSectorBytes = 2352;
constexpr uint64_t SubchannelBytes = 96;
// A WAVE file's header, which cdrdao skips.
constexpr uint64_t WaveHeaderBytes = 44;
// Audio lengths may be given in samples (four bytes of 16-bit stereo).
constexpr uint64_t SamplesPerSector = AudioSectorBytes / 4;

// A word of the table: a name, a number, an MSF, a string in quotes (with
// its escapes kept as they are: names hold none), or a brace.
struct TToken {
    std::string Text;
    // Keeps data apart from keywords: a title "TRACK" must not begin a track, nor a quoted brace
    // open a block.
    bool Quoted = false;
    size_t Line = 0;
};

// Every branch moves `at` forward. A word holds at least its first character, since a space,
// quote, brace or comment there was caught by an earlier branch.
std::vector<TToken> Tokens(std::string_view text, const fs::path &toc)
{
    std::vector<TToken> tokens;
    size_t line = 1;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\n')
            ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
        } else if (text.substr(at, 2) == "//") {
            // Stops at the newline, not after it, so the next round counts the line. A comment
            // with no newline after it runs to the end of the text.
            at = std::min(text.find('\n', at), text.size());
        } else if (c == '"') {
            const size_t close = text.find('"', at + 1);
            if (close == std::string_view::npos)
                throw TDiscImageError(TDiscImageError::UnknownFormat, toc,
                                      "its line " + std::to_string(line) + " holds a quote that is not closed");
            tokens.push_back({std::string(text.substr(at + 1, close - at - 1)), true, line});
            at = close + 1;
        } else if (c == '{' || c == '}') {
            tokens.push_back({std::string(1, c), false, line});
            ++at;
        } else {
            size_t end = at;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"'
                   && text[end] != '{' && text[end] != '}' && text.substr(end, 2) != "//")
                ++end;
            tokens.push_back({std::string(text.substr(at, end - at)), false, line});
            at = end;
        }
        if (tokens.size() > MaxTocBytes / 2)
            break;
    }
    return tokens;
}

// A data track's bytes a sector in its file, and the layout of its user
// data; empty for the modes whose volume is not read.
struct TTrackMode {
    uint64_t SectorBytes = 0;
    std::optional<TSectorLayout> Layout;
};

// Returns nullopt for a word that is no mode, but a size without a layout for a mode whose sectors
// can be counted and not read. AUDIO has no layout either; close() asks for one in data tracks
// alone.
std::optional<TTrackMode> ModeOf(const std::string &mode, const std::string &subchannel)
{
    TTrackMode found;
    if (mode == "AUDIO")
        found.SectorBytes = AudioSectorBytes;
    else if (mode == "MODE1" || mode == "MODE2_FORM1")
        found = {VolumeSectorBytes, CookedSectors};
    else if (mode == "MODE1_RAW")
        found = {RawMode1Sectors.SectorBytes, RawMode1Sectors};
    else if (mode == "MODE2_RAW")
        found = {RawMode2Sectors.SectorBytes, RawMode2Sectors};
    else if (mode == "MODE2" || mode == "MODE2_FORM_MIX")
        found.SectorBytes = 2336;
    else if (mode == "MODE2_FORM2")
        found.SectorBytes = 2324;
    else
        return std::nullopt;
    if (subchannel == "RW" || subchannel == "RW_RAW") {
        // The subchannel follows the sector, so the step between sectors grows while the layout's
        // other fields stay: MODE1_RAW goes from 2352 to 2448 bytes.
        found.SectorBytes += SubchannelBytes;
        if (found.Layout)
            found.Layout->SectorBytes = static_cast<uint32_t>(found.SectorBytes);
    }
    return found;
}

}  // namespace

std::vector<TImageTrack> ReadCdrdaoToc(const fs::path &toc)
{
    const std::vector<uint8_t> bytes = ReadDescriptor(toc, MaxTocBytes, "a cdrdao table of contents");
    const std::vector<TToken> tokens =
        Tokens(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), toc);
    // Follows the statement, not its arguments. A message from close() therefore names the line of
    // the TRACK that ends the faulty track, or the last line reached.
    size_t line = 0;
    // Always throws, so the code after a failed check may use the optional it tested.
    const auto fail = [&](TDiscImageError::TProblem problem, const std::string &detail) {
        throw TDiscImageError(problem, toc, "its line " + std::to_string(line) + " " + detail);
    };
    bool sawType = false;

    std::vector<TImageTrack> tracks;
    uint64_t next = 0;  // the sector the next track begins at
    // Gathers a track until it ends, because START may come after the file it cuts into, and the
    // place in the file depends on both.
    struct TOpen {
        TImageTrack Track;
        TTrackMode Mode;
        uint64_t Start = 0;       // the track's first sector (its pregap's)
        uint64_t Pregap = 0;      // sectors before index 1
        uint64_t Length = 0;      // sectors so far
        bool HasFile = false;     // a data track is held by one file
        uint64_t BeforeFile = 0;  // sectors of the track before its file: zero sectors
        std::string Name;         // its mode, for messages
    };
    std::optional<TOpen> open;
    // Does nothing before the first TRACK. Say a data track starts at sector 1000 with a PREGAP of
    // 150 and a file of 5000 sectors: its length is 5150, its volume has 5000 sectors from sector
    // 1150 on, and the next track starts at 6150.
    const auto close = [&] {
        if (!open)
            return;
        if (open->Track.Data) {
            if (!open->Mode.Layout)
                fail(TDiscImageError::UnsupportedMode,
                     "declares a data track " + open->Name
                         + "; only MODE1, MODE1_RAW, MODE2_FORM1 and MODE2_RAW are read");
            if (!open->HasFile)
                fail(TDiscImageError::UnknownFormat, "ends a data track that no file holds");
            open->Track.Layout = *open->Mode.Layout;
            // START may count sectors of the file into the pregap.
            if (open->Pregap > open->BeforeFile)
                open->Track.Place.FileOffset += (open->Pregap - open->BeforeFile) * open->Mode.SectorBytes;
            open->Track.Place.FirstSector = open->Start + open->Pregap;
            // A pregap longer than the track leaves no sectors instead of wrapping below zero.
            open->Track.Place.Sectors = open->Length - std::min(open->Length, open->Pregap);
        }
        next = open->Start + open->Length;
        tracks.push_back(open->Track);
        open.reset();
    };
    // The length given, or the rest of the file from `offset`.
    const auto sectorsOf = [&](size_t &i, const fs::path &file, uint64_t offset, uint64_t sectorBytes, bool audio) {
        // Moves `i` on only if the next word is a length. A keyword such as START is left for the
        // main loop, and the file's size decides.
        if (i + 1 < tokens.size() && !tokens[i + 1].Quoted) {
            const std::string &text = tokens[i + 1].Text;
            if (const auto msf = SectorsOfMsf(text)) {
                ++i;
                return *msf;
            }
            uint64_t count = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
            if (error == std::errc() && end == text.data() + text.size()) {
                ++i;
                // Rounds up to whole sectors: 589 samples take (589 + 587) / 588 = 2. For data the
                // number counts bytes, so 2049 bytes of MODE1 take 2 as well.
                return audio ? (count + SamplesPerSector - 1) / SamplesPerSector
                             : (count + sectorBytes - 1) / sectorBytes;
            }
        }
        const TRegularFileSource source(file);
        // An offset past the end of the file gives no sectors; a plain subtraction would wrap to a
        // huge count.
        const uint64_t size = source.Size() > offset ? source.Size() - offset : 0;
        return (size + sectorBytes - 1) / sectorBytes;
    };

    for (size_t i = 0; i < tokens.size(); ++i) {
        const TToken &token = tokens[i];
        line = token.Line;
        // Stays on the statement's own token while `argument` moves `i` on, so messages name the
        // right word.
        const std::string &word = token.Text;
        const auto argument = [&]() -> const TToken & {
            if (i + 1 >= tokens.size())
                fail(TDiscImageError::UnknownFormat, "ends after " + word);
            return tokens[++i];
        };
        if (token.Quoted)
            continue;
        // Tested before the check for an open track, since a block may stand in the header or
        // within a track.
        if (word == "{") {
            // CD-TEXT blocks, nested; nothing in them places a track.
            for (int depth = 1; depth > 0;) {
                if (++i >= tokens.size())
                    fail(TDiscImageError::UnknownFormat, "opens a block that is not closed");
                if (!tokens[i].Quoted)
                    depth += tokens[i].Text == "{" ? 1 : tokens[i].Text == "}" ? -1 : 0;
            }
        } else if (word == "CD_DA" || word == "CD_ROM" || word == "CD_ROM_XA" || word == "CD_I") {
            // Checked at the end: a text with TRACK lines but no session type is refused.
            sawType = true;
        } else if (word == "TRACK") {
            // Must come first: settling the previous track sets `next`, and its entry in `tracks`
            // gives the new one its number.
            close();
            if (tracks.size() >= MaxImageTracks)
                fail(TDiscImageError::UnknownFormat, "begins more tracks than a CD holds");
            const std::string mode = argument().Text;
            std::string subchannel;
            if (i + 1 < tokens.size() && (tokens[i + 1].Text == "RW" || tokens[i + 1].Text == "RW_RAW"))
                subchannel = tokens[++i].Text;
            const auto found = ModeOf(mode, subchannel);
            if (!found)
                fail(TDiscImageError::UnknownFormat, "declares a track of an unknown mode " + mode);
            open = TOpen{};
            open->Track.Number = static_cast<unsigned>(tracks.size() + 1);
            open->Track.Data = mode != "AUDIO";
            open->Mode = *found;
            open->Start = next;
            open->Name = mode;
        } else if (!open) {
            continue;  // the table's header: CATALOG and the like
        } else if (word == "PREGAP") {
            const auto gap = SectorsOfMsf(argument().Text);
            if (!gap)
                fail(TDiscImageError::UnknownFormat, "gives PREGAP no MM:SS:FF");
            open->Pregap = *gap;
            // PREGAP adds sectors that no file holds, so the track grows. START marks a point
            // among sectors counted elsewhere and leaves the length alone.
            open->Length += *gap;
        } else if (word == "START") {
            std::optional<uint64_t> gap = open->Length;  // START alone: what came so far
            if (i + 1 < tokens.size() && SectorsOfMsf(tokens[i + 1].Text))
                gap = SectorsOfMsf(argument().Text);
            open->Pregap = *gap;
        } else if (word == "SILENCE" || word == "ZERO") {
            // ModeOf serves as a test for a mode word; a length is none and stays for `argument`.
            if (word == "ZERO" && i + 1 < tokens.size() && ModeOf(tokens[i + 1].Text, ""))
                ++i;  // the mode of the zero sectors
            if (i + 1 < tokens.size() && (tokens[i + 1].Text == "RW" || tokens[i + 1].Text == "RW_RAW"))
                ++i;
            const TToken &length = argument();
            const auto sectors = SectorsOfMsf(length.Text);
            uint64_t samples = 0;
            if (!sectors
                && std::from_chars(length.Text.data(), length.Text.data() + length.Text.size(), samples).ec
                       != std::errc())
                fail(TDiscImageError::UnknownFormat, "gives " + word + " no length");
            open->Length += sectors ? *sectors : (samples + SamplesPerSector - 1) / SamplesPerSector;
        } else if (word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE") {
            const TToken &name = argument();
            if (!name.Quoted)
                fail(TDiscImageError::UnknownFormat, "names no file in quotes after " + word);
            const fs::path file = NamedFile(toc, name.Text);
            // A bare number after DATAFILE is its length and is left for sectorsOf; after FILE or
            // AUDIOFILE the first one is the start.
            const bool isData = word == "DATAFILE";
            uint64_t offset = 0;
            // FILE: a start (#bytes, MSF or samples); DATAFILE: #bytes.
            if (i + 1 < tokens.size() && tokens[i + 1].Text.starts_with("#")) {
                const std::string &text = tokens[++i].Text;
                if (std::from_chars(text.data() + 1, text.data() + text.size(), offset).ec != std::errc())
                    fail(TDiscImageError::UnknownFormat, "gives " + word + " no byte offset");
            } else if (!isData && i + 1 < tokens.size() && !tokens[i + 1].Quoted) {
                // A start of 588 samples gives 588 × 4 = 2352 bytes, the same as one sector of
                // plain audio given as an MSF.
                const std::string &text = tokens[++i].Text;
                uint64_t samples = 0;
                if (const auto msf = SectorsOfMsf(text))
                    offset = *msf * open->Mode.SectorBytes;
                else if (std::from_chars(text.data(), text.data() + text.size(), samples).ec == std::errc())
                    offset = samples * 4;
                else
                    fail(TDiscImageError::UnknownFormat, "gives " + word + " no start");
            }
            // Matters when the length comes from the file's size: with the header counted, 2352
            // bytes of samples would make 2396 and take two sectors instead of one.
            const bool wave = !open->Track.Data && file.extension() == ".wav";
            if (wave)
                offset += WaveHeaderBytes;
            const uint64_t sectors = sectorsOf(i, file, offset, open->Mode.SectorBytes, !open->Track.Data);
            if (open->Track.Data) {
                if (open->HasFile)
                    fail(TDiscImageError::UnsupportedMode, "names a second file of one data track");
                open->HasFile = true;
                open->Track.File = file;
                open->Track.Place.FileOffset = offset;
                // Taken before the file's sectors are added, so close() can tell zero sectors from
                // a pregap inside the file. With 100 zero sectors and START at 150, the first 50
                // sectors of a MODE1 file are pregap, and the offset moves on by 50 × 2048 =
                // 102,400 bytes.
                open->BeforeFile = open->Length;
            }
            open->Length += sectors;
        } else if (word == "INDEX" || word == "ISRC") {
            // Neither argument moves the track. If it is missing, `i` passes the end and the loop
            // stops.
            ++i;
        }
    }
    // No TRACK follows the last track, so without this call it would be left out.
    close();
    if (!sawType || tracks.empty())
        throw TDiscImageError(TDiscImageError::UnknownFormat, toc,
                              "it is no cdrdao table of contents: it lists no TRACK");
    return tracks;
}
