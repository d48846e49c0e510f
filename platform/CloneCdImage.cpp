// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CloneCdImage.h"

#include "platform/Disc.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Turns a CloneCD control file into the list of tracks held in the .img beside it. The text is
// first read line by line into table entries and track modes; the entries are then grouped by
// session and walked in ascending order. That walk carries two running positions, the sector
// reached in the .img and the disc address where the last session ended, so each session's place
// depends on those before it. A data track's sector layout comes from its MODE line or, failing
// that, from the sectors themselves.
constexpr std::string_view Signature = "[CloneCD]";

// The sectors before track 1 (the first two seconds), which no LBA counts.
constexpr int64_t LeadInSectors = 150;

std::string Lower(std::string_view text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F are where char is signed.
    std::string lower(text);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trimmed(std::string_view text)
{
    // The result is a view into the caller's text, so it must not outlive it. Trimming also drops
    // the CR that a CRLF line keeps after the split at LF.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// A number as the control file writes it: decimal, or hexadecimal after 0x.
std::optional<int64_t> Number(std::string_view text)
{
    int base = 10;
    // A bare "0x" is too short to count as hexadecimal and then fails as decimal at the 'x'.
    // "0xa2" gives 162, and "-150" is read as a negative decimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up, so "12abc" is refused, as are empty text and values that
    // overflow 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// One entry of the table of contents.
struct TEntry {
    // The defaults decide what an incomplete entry does: without a Point it matches neither a
    // track nor the lead-out and is dropped, while without a Session it fails the range check and
    // the image is refused.
    int64_t Session = 0, Point = -1, Control = 0, Lba = 0;
};

}  // namespace

bool IsCloneCdControl(const uint8_t *bytes, size_t size)
{
    // A UTF-8 mark may come first.
    if (size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
        bytes += 3;
        size -= 3;
    }
    // The size is compared first so that memcmp never reads past the buffer.
    return size >= Signature.size() && std::memcmp(bytes, Signature.data(), Signature.size()) == 0;
}

std::vector<TImageTrack> ReadCloneCdImage(const fs::path &control)
{
    const std::vector<uint8_t> bytes = ReadDescriptor(control, MaxCloneCdControlBytes, "a CloneCD control file");
    if (!IsCloneCdControl(bytes.data(), bytes.size()))
        throw TDiscImageError(TDiscImageError::UnknownFormat, control, "it is no CloneCD control file");
    const auto damaged = [&](const std::string &detail) {
        throw TDiscImageError(TDiscImageError::UnknownFormat, control, detail);
    };
    // Lines and values below are views into `bytes`. A leading UTF-8 mark stays in the text; it
    // makes the first line neither a section nor a key, so that line is skipped.
    const std::string_view text(reinterpret_cast<const char *>(bytes.data()), bytes.size());

    std::vector<TEntry> entries;
    std::map<int64_t, int64_t> modes;  // [TRACK n] MODE=
    std::string section;
    int64_t trackSection = 0;
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        // Without a final newline find gives npos; clamping it to the size lets the last line be
        // read and the loop end.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            section = Lower(line);
            trackSection = 0;
            if (section.starts_with("[entry ")) {
                if (entries.size() >= 4 * MaxImageTracks)
                    damaged("it lists more table entries than a CD holds");
                entries.emplace_back();
            } else if (section.starts_with("[track ")) {
                // For "[track 1]" this takes one character from position 7. The trimmed line has
                // something after the blank, so size() - 8 cannot wrap. A number that cannot be
                // read becomes 0, and the section's MODE is then ignored.
                trackSection = Number(Trimmed(std::string_view(section).substr(7, section.size() - 8))).value_or(0);
            }
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // Parsed on demand, so a value that is no number is an error only under a key used below.
        const auto number = [&] {
            const auto parsed = Number(value);
            if (!parsed)
                damaged("its line " + std::to_string(lineNumber) + " holds no number: " + std::string(line));
            return *parsed;
        };
        if (section.starts_with("[entry ")) {
            // The section name is set to an entry only together with adding one, so back() exists.
            TEntry &entry = entries.back();
            if (key == "session")
                entry.Session = number();
            else if (key == "point")
                entry.Point = number();
            else if (key == "control")
                entry.Control = number();
            else if (key == "plba")
                entry.Lba = number();
        } else if (trackSection > 0 && key == "mode") {
            modes[trackSection] = number();
        }
    }

    // The sessions in order, each with its tracks and where its lead-out
    // begins (point A2).
    struct TSession {
        std::vector<TEntry> Tracks;
        // Kept optional to tell a missing lead-out from one at address 0.
        std::optional<int64_t> LeadOut;
    };
    std::map<int64_t, TSession> sessions;
    for (const TEntry &entry : entries) {
        if (entry.Session < 1 || entry.Session > 99)
            damaged("an entry's session is " + std::to_string(entry.Session));
        // Other points are passed over; they create no session either.
        if (entry.Point >= 1 && entry.Point <= 99)
            sessions[entry.Session].Tracks.push_back(entry);
        else if (entry.Point == 0xA2)
            sessions[entry.Session].LeadOut = entry.Lba;
    }
    const fs::path data = FileBeside(control, ".img");
    std::vector<TImageTrack> tracks;
    uint64_t fileSector = 0;  // of the .img, where the session's sectors begin
    int64_t last = -LeadInSectors;
    for (auto &[number, session] : sessions) {
        // A track ends where the next one in this order begins, so the sort must come before the
        // lengths are worked out, whatever order the file lists them in.
        std::sort(session.Tracks.begin(), session.Tracks.end(),
                  [](const TEntry &a, const TEntry &b) { return a.Point < b.Point; });
        // Checked before front() and back() are used below.
        if (session.Tracks.empty() || !session.LeadOut)
            damaged("its session " + std::to_string(number) + " lists no tracks or no lead-out");
        // The first session's sectors are kept from sector 0 on, a later
        // one's from its first track's pregap.
        const int64_t kept = tracks.empty() ? 0 : session.Tracks.front().Lba - LeadInSectors;
        // A session may not begin before the previous lead-out, and its own lead-out must lie
        // after its last track.
        if (kept < last || *session.LeadOut <= session.Tracks.back().Lba)
            damaged("its session " + std::to_string(number) + " lies out of order");
        for (size_t i = 0; i < session.Tracks.size(); ++i) {
            const TEntry &entry = session.Tracks[i];
            const int64_t end = i + 1 < session.Tracks.size() ? session.Tracks[i + 1].Lba : *session.LeadOut;
            // This keeps the unsigned conversions below from wrapping and refuses tracks of no
            // length, such as two entries with the same address.
            if (entry.Lba < std::max<int64_t>(kept, 0) || end <= entry.Lba)
                damaged("its track " + std::to_string(entry.Point) + " lies out of order");
            TImageTrack track;
            track.Session = static_cast<unsigned>(number);
            track.Number = static_cast<unsigned>(entry.Point);
            track.Data = entry.Control & 0x04;  // the data bit of the Q channel's control field
            track.File = data;
            // If session 1's lead-out is at 10000 and session 2's first track at 21400, `kept` is
            // 21250 and `fileSector` 10000, so the track starts at sector 10150 of the .img while
            // its disc address stays 21400.
            track.Place = {(fileSector + static_cast<uint64_t>(entry.Lba - kept)) * RawMode1Sectors.SectorBytes,
                           static_cast<uint64_t>(entry.Lba), static_cast<uint64_t>(end - entry.Lba)};
            const auto mode = modes.find(entry.Point);
            if (track.Data) {
                if (mode != modes.end() && (mode->second == 1 || mode->second == 2)) {
                    track.Layout = mode->second == 1 ? RawMode1Sectors : RawMode2Sectors;
                } else {
                    // With no MODE of 1 or 2 to go by, the layout is sought at the track's first
                    // sector in the .img.
                    const auto found = RawLayoutAt(data, track.Place.FileOffset, RawMode1Sectors.SectorBytes);
                    if (!found)
                        throw TDiscImageError(TDiscImageError::UnsupportedMode, control,
                                              "its track " + std::to_string(entry.Point)
                                                  + " holds neither MODE1 nor MODE2 sectors");
                    track.Layout = *found;
                }
            }
            tracks.push_back(track);
        }
        // The .img leaves out the gap between a lead-out and the next session's pregap, so it
        // advances by the sectors kept, while `last` follows the disc's addresses.
        fileSector += static_cast<uint64_t>(*session.LeadOut - kept);
        last = *session.LeadOut;
    }
    return tracks;
}
