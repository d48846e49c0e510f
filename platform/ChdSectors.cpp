// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdSectors.h"

#include "platform/Disc.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// A CD has at most 99 tracks; 100 minutes of frames is more than any holds.
constexpr size_t MaxTracks = 99;
// This is 450,000 frames; Number holds every numeric field of a track to it, the track number and
// the gaps included.
constexpr uint32_t MaxTrackFrames = 100 * 60 * 75;
// Each track's frames in the CHD are padded to a multiple of this.
constexpr uint32_t TrackPadding = 4;

// Where a data track's sectors keep their 2048 bytes of user data.
struct TDataLayout {
    std::string_view Type;
    uint32_t Offset;  // in the frame
    uint8_t Mode;     // of the raw sector's header; 0: no header kept
};
// A raw sector starts with 12 bytes of sync and 4 of header, so MODE1_RAW data lies at 16; the 8
// bytes of a mode 2 subheader move it to 24. Types kept without sync and header have no mode byte
// to check, hence mode 0.
constexpr TDataLayout DataLayouts[] = {
    {"MODE1", 0, 0},      {"MODE1_RAW", 16, 1}, {"MODE2_FORM1", 0, 0},
    {"MODE2_RAW", 24, 2}, {"MODE2", 8, 0},      {"MODE2_FORM_MIX", 8, 0},
};

// The fields of a track's metadata text ("TRACK:1 TYPE:MODE1 ...").
std::map<std::string, std::string, std::less<>> Fields(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> fields;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const size_t colon = word.find(':');
        // Words without a colon are skipped, and emplace keeps the first value when a key comes
        // twice.
        if (colon != std::string_view::npos)
            fields.emplace(word.substr(0, colon), word.substr(colon + 1));
        at = end + 1;
    }
    return fields;
}

// A missing optional field gives 0, but one that is present and malformed gives nullopt even when
// optional, so a bad PREGAP is not taken for none.
std::optional<uint32_t> Number(const std::map<std::string, std::string, std::less<>> &fields, std::string_view key,
                               bool required)
{
    const auto found = fields.find(key);
    if (found == fields.end())
        return required ? std::nullopt : std::optional<uint32_t>(0);
    uint32_t value = 0;
    const char *end = found->second.data() + found->second.size();
    const auto [stop, error] = std::from_chars(found->second.data(), end, value);
    // The whole text must be digits: "12x" stops early and is refused, as is a number too large
    // for 32 bits.
    if (error != std::errc() || stop != end || value > MaxTrackFrames)
        return std::nullopt;
    return value;
}

uint32_t Le32(const uint8_t *bytes)
{
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

std::vector<TChdTrack> ReadChdTracks(const TChdFile &chd)
{
    // CHTR entries are looked at only when there is no CHT2 entry; the two kinds are never mixed.
    std::vector<std::string> texts = chd.Metadata(ChdTag("CHT2"));
    if (texts.empty())
        texts = chd.Metadata(ChdTag("CHTR"));
    if (texts.empty())
        throw TDiscImageError(TDiscImageError::UnknownFormat, chd.File(), "it is a CHD that holds no CD");
    if (texts.size() > MaxTracks)
        throw TFileError(TFileError::Broken, chd.File(), "the CHD lists more than 99 tracks");
    // ReadTrack relies on this: a hunk holds a whole number of frames, 8 in one of 19,584 bytes,
    // so no frame straddles two hunks.
    if (chd.UnitBytes() != ChdFrameBytes || chd.HunkBytes() % ChdFrameBytes != 0)
        throw TFileError(TFileError::Broken, chd.File(), "the CHD holds a CD but not in CD frames");

    // Keyed by track number, so the positions below are added up in track order whatever the order
    // of the metadata.
    std::map<uint32_t, TChdTrack> numbered;
    for (const std::string &text : texts) {
        const auto fields = Fields(text);
        const auto number = Number(fields, "TRACK", true), frames = Number(fields, "FRAMES", true),
                   pregap = Number(fields, "PREGAP", false), postgap = Number(fields, "POSTGAP", false);
        const auto type = fields.find("TYPE");
        // The insertion comes last, when the number is known to be present and in range; it fails
        // for a track listed twice.
        if (!number || !frames || !pregap || !postgap || type == fields.end() || *number < 1 || *number > MaxTracks
            || !numbered.emplace(*number, TChdTrack{}).second)
            throw TFileError(TFileError::Broken, chd.File(), "the CHD's track \"" + text + "\" cannot be read");
        TChdTrack &track = numbered[*number];
        track.Type = type->second;
        track.Frames = *frames;
        track.Pregap = *pregap;
        track.Postgap = *postgap;
        // A pregap whose type begins with V has its frames in the CHD.
        const auto pregapType = fields.find("PGTYPE");
        track.PregapHeld = pregapType != fields.end() && pregapType->second.starts_with('V');
        // Keeps the subtraction of a held pregap from the track's frames, in the TChdSectors
        // constructor, from going below zero.
        if (track.PregapHeld && track.Pregap > track.Frames)
            throw TFileError(TFileError::Broken, chd.File(),
                             "the CHD's track \"" + text + "\" is shorter than its pregap");
    }

    // The CHD's frames: each track padded to a multiple of four. The disc's:
    // each track's pregap (in the CHD or not), frames and postgap, track 1's
    // INDEX 01 at address 0.
    std::vector<TChdTrack> tracks;
    // Two positions advance side by side. Say track 1 has 1001 frames and no gaps, and track 2 a
    // pregap of 150 that is not held: track 2 starts at CHD frame 1004 because of the padding, but
    // at disc address 1001 + 150 = 1151.
    uint64_t frame = 0, disc = 0;
    for (auto &[number, track] : numbered) {
        track.FirstFrame = frame;
        const uint64_t index01 = disc + track.Pregap;
        // A held pregap is already counted in Frames, so it is added only when the CHD leaves it
        // out.
        disc += uint64_t{track.Frames} + (track.PregapHeld ? 0 : track.Pregap) + track.Postgap;
        frame += (uint64_t{track.Frames} + TrackPadding - 1) / TrackPadding * TrackPadding;
        track.Lba = index01;
        tracks.push_back(track);
    }
    // Done after the loop, as every address moves by the same amount: track 1's own pregap.
    for (TChdTrack &track : tracks)
        track.Lba -= tracks.front().Pregap;
    return tracks;
}

// The tracks are read through chd_, so chd_ has to be declared before tracks_ in the class. The
// constructor then picks the first data track and works out which addresses its volume uses.
TChdSectors::TChdSectors(const fs::path &file) : chd_(file), tracks_(ReadChdTracks(chd_))
{
    const auto data = std::ranges::find_if(tracks_, [](const TChdTrack &track) { return track.Type != "AUDIO"; });
    if (data == tracks_.end())
        throw TDiscImageError(TDiscImageError::NoDataTrack, File(), "the CHD holds audio tracks only");
    const auto layout = std::ranges::find(DataLayouts, data->Type, &TDataLayout::Type);
    if (layout == std::end(DataLayouts))
        throw TDiscImageError(TDiscImageError::UnsupportedMode, File(),
                              "the CHD's first data track is " + data->Type
                                  + "; only MODE1, MODE1_RAW, MODE2, MODE2_FORM1 and MODE2_RAW are read");
    dataOffset_ = layout->Offset;
    mode_ = layout->Mode;
    // A held pregap is stepped over, so that sector 0 of the track is its INDEX 01.
    const uint32_t held = data->PregapHeld ? data->Pregap : 0;
    firstFrame_ = data->FirstFrame + held;
    sectors_ = data->Frames - held;
    if ((firstFrame_ + sectors_) * ChdFrameBytes > chd_.LogicalBytes())
        throw TFileError(TFileError::Broken, File(), "the CHD's data track goes past the end of its data");

    // A volume's records give addresses on the disc or in the track. Its
    // root folder's first record names the folder itself: where that holds,
    // the addresses are the ones the volume uses.
    const auto rootNamesItself = [&](uint64_t sector, uint32_t extent) {
        uint8_t record[34];
        // ReadTrack does not check the sector against the track's length, so a wild address is
        // turned away here and simply counts as no match.
        if (sector >= sectors_)
            return false;
        ReadTrack(sector, 0, record, sizeof record, File());
        // The record has 33 fixed bytes and a name; a name of one zero byte stands for the folder
        // itself. The address it gives at byte 2 must be the one looked for.
        return record[0] >= sizeof record && record[32] == 1 && record[33] == 0 && Le32(record + 2) == extent;
    };
    uint8_t descriptor[2048];
    // With the track at address 0 both ways of counting agree, and with 16 sectors or fewer there
    // is no volume descriptor to read at sector 16.
    if (data->Lba == 0 || sectors_ <= 16)
        return;
    // Goes through ReadTrack, not Read, because Read depends on first_, which is still being
    // decided.
    ReadTrack(16, 0, descriptor, sizeof descriptor, File());
    const uint32_t root = Le32(descriptor + 156 + 2);
    // Addresses in the track are tried first, and disc addresses are taken only when those fail.
    // With the track at 11700 and the root at 11720, sector 11720 does not name itself but sector
    // 20 does, so first_ becomes 11700. Testing root against Lba keeps the subtraction from
    // wrapping.
    if (descriptor[0] == 1 && std::memcmp(descriptor + 1, "CD001", 5) == 0 && !rootNamesItself(root, root)
        && root >= data->Lba && rootNamesItself(root - data->Lba, root))
        first_ = data->Lba;
}

void TChdSectors::Read(uint64_t offset, void *buffer, size_t size, const fs::path &name) const
{
    const uint64_t end = offset + size;
    // The first test catches an offset and size whose sum wraps around 64 bits, which could
    // otherwise pass the other two.
    if (end < offset || offset < first_ * VolumeSectorBytes || end > SectorCount() * VolumeSectorBytes)
        throw TFileError(TFileError::Broken, name,
                         "its data lies outside the data track of the CHD " + File().string() + " (sectors "
                             + std::to_string(first_) + " to " + std::to_string(SectorCount()) + ")");
    // From here on positions count from the start of the track: with first_ at 11700, byte 100 of
    // sector 11720 becomes byte 100 of sector 20.
    const uint64_t within = offset - first_ * VolumeSectorBytes;
    ReadTrack(within / VolumeSectorBytes, static_cast<uint32_t>(within % VolumeSectorBytes),
              static_cast<uint8_t *>(buffer), size, name);
}

// Copies user data from consecutive sectors, leaving out what surrounds it in each frame. The
// caller must have checked that the range lies in the track.
void TChdSectors::ReadTrack(uint64_t sector, uint32_t within, uint8_t *out, size_t size, const fs::path &name) const
{
    const uint64_t framesPerHunk = chd_.HunkBytes() / ChdFrameBytes;
    while (size > 0) {
        const uint64_t frame = firstFrame_ + sector;
        // With firstFrame_ at 1004 and 8 frames a hunk, sector 21 is frame 1025: hunk 128, frame 1
        // in it. The shared pointer keeps the hunk alive while it is copied, even if the cache
        // drops it.
        const auto hunk = chd_.Hunk(static_cast<uint32_t>(frame / framesPerHunk), name);
        // Every sector of this hunk that is wanted, under one look-up.
        for (uint64_t f = frame % framesPerHunk; f < framesPerHunk && size > 0; ++f, ++sector) {
            const uint8_t *bytes = hunk->data() + f * ChdFrameBytes;
            // Byte 15 of a raw sector is the mode in its header. A sector of another mode may keep
            // its data elsewhere, so it is refused rather than copied from the wrong place.
            if (mode_ != 0 && bytes[15] != mode_)
                throw TFileError(TFileError::Broken, name,
                                 "sector " + std::to_string(first_ + sector) + " of the CHD " + File().string()
                                     + " is no MODE" + std::to_string(mode_) + " sector");
            const size_t take = std::min<size_t>(VolumeSectorBytes - within, size);
            std::memcpy(out, bytes + dataOffset_ + within, take);
            out += take;
            size -= take;
            // Only the first sector can start part way in; those after it are read from their
            // first data byte.
            within = 0;
        }
    }
}
