// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/NeroImage.h"

#include "catalog/RegularFile.h"
#include "platform/Disc.h"

#include <cstring>
#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Recognises Nero images and turns their chunks into a list of tracks, each with its place in the
// file, its start sector and, for data, its sector layout. FooterOf finds the chunks from the end
// of the file; IsNeroImage then looks at the first chunk's name only, while ReadNeroImage loads
// the whole chunk area and walks it once. A cue chunk fills a map by track number, and the
// disc-at-once chunk looks its tracks up there, so within a session the cue chunk must come first.
// Multi-byte numbers are big-endian.
uint64_t Big(const uint8_t *at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

constexpr size_t ChunkHead = 8;  // the chunk's name and its length
// A disc-at-once chunk: its own length, the UPC, the table type, first and
// last track; then each track: ISRC, sector size, mode, two bytes, and the
// file offsets of its index 0, index 1 and end (32- or 64-bit).
constexpr size_t DaoHead = 22, DaoSectorSizeAt = 12, DaoOffsetsAt = 18;
// A cue chunk entry: control and ADR, track (BCD), index (BCD), a zero, and
// the sector: as MSF (first version) or as a 32-bit LBA.
constexpr size_t CueEntryBytes = 8;

// 0x45 gives 4 * 10 + 5 = 45. Nibbles above 9 are not refused: the lead-out's 0xAA gives 110,
// which the range check on track numbers then skips.
uint8_t FromBcd(uint8_t bcd)
{
    return static_cast<uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F));
}

struct TCueTrack {
    bool Data = false;
    int64_t Start = 0;  // index 1's sector
};

// Where the chunks begin and where the footer does, as the footer says;
// empty when the file does not end as an image does.
struct TFooter {
    // The chunks fill the bytes from FirstChunk up to At. FirstChunk is as the file states it, so
    // callers compare it with At before using it.
    uint64_t FirstChunk = 0, At = 0;
};

std::optional<TFooter> FooterOf(const TByteSource &file)
{
    uint8_t tail[12];
    // The size is tested first, since the subtraction would wrap around for a file shorter than 12
    // bytes.
    if (file.Size() < sizeof tail || file.ReadAt(file.Size() - sizeof tail, tail, sizeof tail) != sizeof tail)
        return std::nullopt;
    // The newer footer fills all 12 bytes; the older is 8 bytes long, so its name is sought 4
    // bytes into the tail.
    if (std::memcmp(tail, "NER5", 4) == 0)
        return TFooter{Big(tail + 4, 8), file.Size() - 12};
    if (std::memcmp(tail + 4, "NERO", 4) == 0)
        return TFooter{Big(tail + 8, 4), file.Size() - 8};
    return std::nullopt;
}

}  // namespace

bool IsNeroImage(const TByteSource &file)
{
    const auto footer = FooterOf(file);
    char name[4];
    if (!footer || footer->FirstChunk >= footer->At
        || file.ReadAt(footer->FirstChunk, name, sizeof name) != sizeof name)
        return false;
    // Includes track-at-once chunks, so that such an image is recognised here and then refused by
    // ReadNeroImage with its own message.
    for (const char *known : {"CUES", "CUEX", "DAOI", "DAOX", "ETNF", "ETN2", "SINF", "CDTX", "MTYP", "DINF", "END!"})
        if (std::memcmp(name, known, sizeof name) == 0)
            return true;
    return false;
}

std::vector<TImageTrack> ReadNeroImage(const fs::path &image)
{
    const TRegularFileSource file(image);
    // Always throws, so the code after each check may rely on it: footer is dereferenced without
    // another test.
    const auto damaged = [&](const std::string &detail) {
        throw TDiscImageError(TDiscImageError::UnknownFormat, image, detail);
    };
    const auto footer = FooterOf(file);
    if (!footer)
        damaged("it is no Nero image: it does not end as one");
    const uint64_t first = footer->FirstChunk, chunksEnd = footer->At;
    // The order matters: the difference is unsigned and would wrap if first were larger. The limit
    // also bounds the allocation below.
    if (first > chunksEnd || chunksEnd - first > MaxNeroChunkBytes)
        damaged("its chunks lie outside the file");
    std::vector<uint8_t> chunks(static_cast<size_t>(chunksEnd - first));
    if (file.ReadAt(first, chunks.data(), chunks.size()) != chunks.size())
        damaged("its chunks lie outside the file");

    std::vector<TImageTrack> tracks;
    std::map<unsigned, TCueTrack> cue;  // of the session being read
    unsigned session = 1;
    bool ended = false;
    // Stops at END! or at the end of the chunk area; a missing END! is accepted.
    for (size_t at = 0; at < chunks.size() && !ended;) {
        if (chunks.size() - at < ChunkHead)
            damaged("its chunk at byte " + std::to_string(first + at) + " is cut short");
        const std::string_view name(reinterpret_cast<const char *>(chunks.data() + at), 4);
        const uint64_t length = Big(chunks.data() + at + 4, 4);
        // Compared with what is left, which the check above keeps from wrapping.
        if (length > chunks.size() - at - ChunkHead)
            damaged("its chunk " + std::string(name) + " runs past the chunks' end");
        const uint8_t *body = chunks.data() + at + ChunkHead;
        // Moves on before the chunk is interpreted, so a chunk of a name not handled below is
        // simply skipped.
        at += ChunkHead + static_cast<size_t>(length);
        if (name == "CUES" || name == "CUEX") {
            // Track numbers of an earlier session must not match this session's table.
            cue.clear();
            for (uint64_t e = 0; e + CueEntryBytes <= length; e += CueEntryBytes) {
                const uint8_t *entry = body + e;
                const uint8_t track = FromBcd(entry[1]);
                if (track < 1 || track > 99 || FromBcd(entry[2]) != 1)
                    continue;  // lead-in and lead-out, and indexes other than 1
                // CUEX holds a signed 32-bit sector. CUES holds minute, second and frame as plain
                // binary, at 75 frames a second, less the 150 sectors before sector 0: 1:00:10
                // gives 60 * 75 + 10 - 150 = 4360.
                int64_t start = 0;
                if (name == "CUEX")
                    start = static_cast<int32_t>(Big(entry + 4, 4));
                else
                    start = (int64_t{entry[5]} * 60 + entry[6]) * 75 + entry[7] - 150;
                // Bit 0x40 of the control field marks data: 0x41 is a data track, 0x01 audio. A
                // repeated track number replaces the earlier entry.
                cue[track] = {(entry[0] & 0x40) != 0, start};
            }
        } else if (name == "DAOI" || name == "DAOX") {
            const size_t offsetBytes = name == "DAOX" ? 8 : 4;
            // 42 bytes for DAOX, 30 for DAOI.
            const size_t entryBytes = DaoOffsetsAt + 3 * offsetBytes;
            if (length < DaoHead)
                damaged("its chunk " + std::string(name) + " is cut short");
            const unsigned firstTrack = body[DaoHead - 2];
            // Entries carry no track number: they count up from the chunk's first track. A partial
            // entry at the end is ignored.
            for (uint64_t e = DaoHead, i = 0; e + entryBytes <= length; e += entryBytes, ++i) {
                const uint8_t *entry = body + e;
                const unsigned number = firstTrack + static_cast<unsigned>(i);
                const auto known = cue.find(number);
                // A negative start is refused here because it is converted to unsigned below.
                if (known == cue.end() || known->second.Start < 0)
                    damaged("its track " + std::to_string(number) + " is not in the session's cue chunk");
                if (tracks.size() >= MaxImageTracks)
                    damaged("it lists more tracks than a CD holds");
                const uint64_t sectorBytes = Big(entry + DaoSectorSizeAt, 2);
                // The index 0 offset before this one is passed over, so the pregap stays out of
                // the track.
                const uint64_t index1 = Big(entry + DaoOffsetsAt + offsetBytes, offsetBytes);
                const uint64_t end = Big(entry + DaoOffsetsAt + 2 * offsetBytes, offsetBytes);
                // Guards the arithmetic below: a zero size would divide by zero, and an index 1
                // past the end would wrap. Sectors must also end before the first chunk.
                if (sectorBytes == 0 || index1 > end || end > first)
                    damaged("its track " + std::to_string(number) + " lies outside the file's sectors");
                TImageTrack track;
                track.Session = session;
                track.Number = number;
                track.Data = known->second.Data;
                track.File = fs::absolute(image);
                // The last value counts whole sectors: bytes 307200 to 921600 at 2048 bytes each
                // make 300. A partial sector is dropped.
                track.Place = {index1, static_cast<uint64_t>(known->second.Start), (end - index1) / sectorBytes};
                if (track.Data) {
                    // The entry's mode field is not consulted: 2048-byte sectors are taken as
                    // cooked, raw ones are judged by their content at index 1, and other sizes
                    // leave the layout empty and are refused.
                    std::optional<TSectorLayout> layout;
                    if (sectorBytes == VolumeSectorBytes)
                        layout = CookedSectors;
                    else if (sectorBytes == 2352 || sectorBytes == 2448)
                        layout = RawLayoutAt(image, index1, static_cast<uint32_t>(sectorBytes));
                    if (!layout)
                        throw TDiscImageError(TDiscImageError::UnsupportedMode, image,
                                              "its track " + std::to_string(number) + " holds sectors of "
                                                  + std::to_string(sectorBytes)
                                                  + " bytes that are neither MODE1 nor MODE2");
                    track.Layout = *layout;
                }
                tracks.push_back(track);
            }
            // The disc-at-once chunk closes a session, so a cue chunk alone does not advance the
            // number.
            ++session;
        } else if (name == "ETNF" || name == "ETN2") {
            throw TDiscImageError(TDiscImageError::UnsupportedMode, image,
                                  "it was written track at once, which is not read; only disc-at-once images are");
        } else if (name == "END!") {
            ended = true;
        }
    }
    if (tracks.empty())
        damaged("it lists no tracks");
    return tracks;
}
