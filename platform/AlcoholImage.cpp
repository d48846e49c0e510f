// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AlcoholImage.h"

#include "platform/CueSheet.h"
#include "platform/Disc.h"

#include <cstring>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Reads a media descriptor into a list of tracks, each with its session, number, sector layout and
// place in a data file that all of them share. The reading checks the signature, then walks from
// the header to the session blocks and on to their track blocks, following offsets stored in the
// descriptor itself. Blocks reached by such offsets are fetched through one bounds-checking
// reader, and their numbers are decoded byte by byte. A descriptor that fails a check ends in a
// TDiscImageError, so no partial list is returned.
constexpr std::string_view Signature = "MEDIA DESCRIPTOR";

// Where the fields read lie: the header, a session block, a track block.
constexpr size_t HeaderBytes = 88, SessionCountAt = 20, SessionsAt = 80;
// The offsets count from the start of their own block. A field must end within its block's size,
// since that is all the reader checks: the footer offset at 52 takes 4 bytes and ends at 56 of 80.
constexpr size_t SessionBytes = 24, SessionNumberAt = 8, BlockCountAt = 10, TracksAt = 20;
constexpr size_t TrackBytes = 80, ModeAt = 0, SubchannelAt = 1, PointAt = 4, ExtraAt = 12, SectorSizeAt = 16,
                 StartSectorAt = 36, StartByteAt = 40, FileCountAt = 48, FooterAt = 52;
// The extra block: pregap, then the track's length in sectors.
constexpr size_t ExtraBytes = 8, LengthAt = 4;
// The footer: where the data file's name lies, and whether in UTF-16.
constexpr size_t FooterBytes = 16, NameAt = 0, WideAt = 4;

// Track modes.
constexpr uint8_t DvdMode = 0x02, AudioMode = 0xA9, Mode1 = 0xAA, Mode2 = 0xAB, Mode2Form1 = 0xAC, Mode2Form2 = 0xAD,
                  Mode2Form1Other = 0xEC;

// Holds references only, so the path and the bytes must outlive it, and the pointers it hands out
// last as long as the bytes stay unchanged.
class TReader {
public:
    TReader(const fs::path &descriptor, const std::vector<uint8_t> &bytes) : descriptor_(descriptor), bytes_(bytes) {}

    // The block of `size` bytes at `offset`, inside the descriptor.
    const uint8_t *Block(uint64_t offset, uint64_t size, const char *what) const
    {
        // Comparing with the bytes left avoids a sum that could overflow, and testing the offset
        // first keeps the subtraction from wrapping. With 100 bytes, offset 90 and size 16 fail
        // because only 10 are left.
        if (offset > bytes_.size() || size > bytes_.size() - offset)
            throw TDiscImageError(TDiscImageError::UnknownFormat, descriptor_,
                                  std::string("its ") + what + " lies past its end");
        return bytes_.data() + offset;
    }

private:
    const fs::path &descriptor_;
    const std::vector<uint8_t> &bytes_;
};

// Starts at the last byte, the most significant, so the bytes 34 12 (hex) give 0x1234 whatever the
// byte order of the machine. At most 8 bytes fit the result.
uint64_t Little(const uint8_t *at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = bytes; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

// The data file's name as the footer gives it: bytes up to a zero, or UTF-16
// units up to a zero one.
std::string FileName(const TReader &reader, uint64_t offset, bool wide)
{
    constexpr size_t MaxName = 4096;
    std::string name;
    // A name with no zero within 4096 units is returned as read so far; one that runs off the
    // descriptor before that throws from Block.
    for (size_t i = 0; i < MaxName; ++i) {
        if (!wide) {
            const uint8_t c = *reader.Block(offset + i, 1, "data file's name");
            if (c == 0)
                return name;
            name.push_back(static_cast<char>(c));
            continue;
        }
        const uint32_t unit = static_cast<uint32_t>(Little(reader.Block(offset + 2 * i, 2, "data file's name"), 2));
        if (unit == 0)
            return name;
        // The names are file names: the characters of the Basic Multilingual
        // Plane, as UTF-8.
        if (unit < 0x80) {
            name.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            name.push_back(static_cast<char>(0xC0 | unit >> 6));
            name.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Three bytes: U+3042 becomes E3 81 82.
            name.push_back(static_cast<char>(0xE0 | unit >> 12));
            name.push_back(static_cast<char>(0x80 | (unit >> 6 & 0x3F)));
            name.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return name;
}

}  // namespace

bool IsAlcoholDescriptor(const uint8_t *bytes, size_t size)
{
    // The size is tested first so that a short input is never read past its end.
    return size >= Signature.size() && std::memcmp(bytes, Signature.data(), Signature.size()) == 0;
}

std::vector<TImageTrack> ReadAlcoholImage(const fs::path &descriptor)
{
    const std::vector<uint8_t> bytes = ReadDescriptor(descriptor, MaxAlcoholDescriptorBytes, "a media descriptor");
    if (!IsAlcoholDescriptor(bytes.data(), bytes.size()))
        throw TDiscImageError(TDiscImageError::UnknownFormat, descriptor, "it is no media descriptor");
    const TReader reader(descriptor, bytes);
    // Never returns, and the code after its calls relies on that.
    const auto damaged = [&](const std::string &detail) {
        throw TDiscImageError(TDiscImageError::UnknownFormat, descriptor, detail);
    };
    const uint8_t *header = reader.Block(0, HeaderBytes, "header");
    const uint64_t sessionCount = Little(header + SessionCountAt, 2);
    const uint64_t sessionsAt = Little(header + SessionsAt, 4);
    if (sessionCount == 0 || sessionCount > MaxImageTracks)
        damaged("it lists " + std::to_string(sessionCount) + " sessions");

    std::vector<TImageTrack> tracks;
    std::optional<fs::path> data;
    for (uint64_t s = 0; s < sessionCount; ++s) {
        const uint8_t *session = reader.Block(sessionsAt + s * SessionBytes, SessionBytes, "session block");
        const uint64_t blocks = session[BlockCountAt];
        const uint64_t tracksAt = Little(session + TracksAt, 4);
        for (uint64_t b = 0; b < blocks; ++b) {
            const uint8_t *block = reader.Block(tracksAt + b * TrackBytes, TrackBytes, "track block");
            const uint8_t point = block[PointAt];
            if (point < 1 || point > 99)
                continue;  // the table's other entries: first and last track, lead-out
            // Stands after the skip of other entries, so only real tracks count towards the limit.
            if (tracks.size() >= MaxImageTracks)
                damaged("it lists more tracks than a CD holds");
            TImageTrack track;
            track.Session = static_cast<unsigned>(Little(session + SessionNumberAt, 2));
            track.Number = point;
            const uint8_t mode = block[ModeAt];
            track.Data = mode != AudioMode;
            const uint64_t sectorBytes = Little(block + SectorSizeAt, 2);
            const uint64_t extra = Little(block + ExtraAt, 4);
            const uint64_t length =
                extra == 0 ? 0 : Little(reader.Block(extra, ExtraBytes, "track's length") + LengthAt, 4);
            // Without an extra block the length stays unset, which keeps an unknown length apart
            // from a length of zero.
            track.Place = {Little(block + StartByteAt, 8), Little(block + StartSectorAt, 4),
                           extra == 0 ? std::nullopt : std::optional<uint64_t>(length)};
            // Audio tracks skip this check and keep the default layout, whatever their sector
            // size.
            if (track.Data) {
                if (mode == DvdMode && sectorBytes == VolumeSectorBytes)
                    track.Layout = CookedSectors;
                else if ((mode == Mode1 || mode == Mode2 || mode == Mode2Form1 || mode == Mode2Form1Other)
                         && (sectorBytes == 2352 || (sectorBytes == 2448 && block[SubchannelAt] != 0)))
                    track.Layout = mode == Mode1 ? RawMode1Sectors : RawMode2Sectors;
                else
                    throw TDiscImageError(TDiscImageError::UnsupportedMode, descriptor,
                                          "its track " + std::to_string(point) + " is of mode " + std::to_string(mode)
                                              + " in sectors of " + std::to_string(sectorBytes) + " bytes"
                                              + (mode == Mode2Form2 ? " (MODE2 form 2, which holds no volume)" : ""));
                // Must follow the choice of layout, which would overwrite it: a Mode 1 track with
                // 2448-byte sectors takes the raw Mode 1 layout but records 2448 here.
                track.Layout.SectorBytes = static_cast<uint32_t>(sectorBytes);
            }
            // The first track that counts a file settles the data file for the whole image;
            // footers of later tracks are not read.
            if (!data && Little(block + FileCountAt, 4) > 0) {
                const uint8_t *footer = reader.Block(Little(block + FooterAt, 4), FooterBytes, "footer");
                const std::string name = FileName(reader, Little(footer + NameAt, 4), Little(footer + WideAt, 4) != 0);
                // The name "*.mdf" is a placeholder, not a real file name, so the file is derived
                // from the descriptor's own path instead.
                data = name == "*.mdf" ? FileBeside(descriptor, ".mdf") : NamedFile(descriptor, name);
            }
            tracks.push_back(track);
        }
    }
    // The name is only ever set while a track is read, so this also refuses a descriptor without
    // tracks, and the list returned is never empty.
    if (!data)
        damaged("it names no data file");
    // Filled in last because the track that names the file need not be the first one.
    for (TImageTrack &track : tracks)
        track.File = *data;
    return tracks;
}
