// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TrackSectors.h"

#include "platform/Disc.h"
#include "platform/DiscFiles.h"

#include <cdio/sector.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

// Keeps the audio tracks out, orders the rest by first sector, picks the volume's track and opens
// each one. Read's search depends on tracks_ being sorted and free of overlaps, which the steps
// here establish.
TTrackSectors::TTrackSectors(const fs::path &image, const std::vector<TImageTrack> &tracks)
{
    if (tracks.size() > MaxImageTracks)
        throw TDiscImageError(TDiscImageError::UnknownFormat, image,
                              "it lists " + std::to_string(tracks.size()) + " tracks, more than a CD holds");
    std::vector<const TImageTrack *> data;
    for (const TImageTrack &track : tracks)
        if (track.Data)
            data.push_back(&track);
    if (data.empty())
        throw TDiscImageError(TDiscImageError::NoDataTrack, image, "it holds no data track");
    // The pointers are sorted, so the caller's list keeps its order and must only outlive this
    // constructor.
    std::stable_sort(data.begin(), data.end(),
                     [](const auto *a, const auto *b) { return a->Place.FirstSector < b->Place.FirstSector; });
    const TImageTrack *volume = data.front();
    // Only a strictly higher session replaces the choice, so within a session the track with the
    // lowest sector stays. With sessions 1, 2, 2 the second track becomes the volume.
    for (const TImageTrack *track : data)
        if (track->Session > volume->Session)
            volume = track;
    uint64_t end = 0;
    for (const TImageTrack *track : data) {
        // A gap before a track is accepted and left for Read to refuse; a start below the previous
        // end would give one sector two owners.
        if (track->Place.FirstSector < end)
            throw TDiscImageError(TDiscImageError::UnknownFormat, image,
                                  "its track " + std::to_string(track->Number) + " overlaps the track before it");
        // Taken before the push, when the size of tracks_ is the index this track is about to get.
        if (track == volume)
            volume_ = tracks_.size();
        tracks_.push_back(std::make_unique<TImageSectors>(track->File, track->Layout, track->Place));
        // A track's SectorCount is its end counted from sector 0 of the disc, not its length, so
        // it compares directly with the next FirstSector.
        end = tracks_.back()->SectorCount();
    }
    sectorCount_ = end;
}

// Offsets count 2048-byte volume sectors from the start of the disc. A request may begin inside a
// sector and may run from one track into an adjoining one; the loop then serves it in pieces.
void TTrackSectors::Read(uint64_t offset, void *buffer, size_t size, const fs::path &name) const
{
    auto *out = static_cast<unsigned char *>(buffer);
    const uint64_t end = offset + size;
    // The first test catches a sum that wrapped round, which would otherwise look like a small,
    // valid end.
    if (end < offset || end > sectorCount_ * VolumeSectorBytes)
        throw TFileError(TFileError::Broken, name,
                         "its data lies past the end of the disc image " + File().string() + " ("
                             + std::to_string(sectorCount_) + " sectors)");
    for (uint64_t at = offset; at < end;) {
        // The track holding the byte: the last that begins at or before it.
        const uint64_t sector = at / VolumeSectorBytes;
        const auto after = std::upper_bound(tracks_.begin(), tracks_.end(), sector, [](uint64_t s, const auto &track) {
            return s < track->Place().FirstSector;
        });
        // With tracks covering sectors 0 to 999 and 1500 to 1999, sector 1200 finds the first
        // track, whose end of 1000 is not above 1200, so the gap is refused.
        if (after == tracks_.begin() || (*(after - 1))->SectorCount() <= sector)
            throw TFileError(TFileError::Broken, name,
                             "its data lies in sector " + std::to_string(sector) + ", outside every data track of "
                                 + File().string());
        const TImageSectors &track = **(after - 1);
        const uint64_t take = std::min(end, track.SectorCount() * VolumeSectorBytes) - at;
        // The track takes the disc offset as it is; only the place in the buffer is relative to
        // the request.
        track.Read(at, out + (at - offset), static_cast<size_t>(take), name);
        at += take;
    }
}

std::optional<TSectorLayout> RawLayoutAt(const fs::path &file, uint64_t offset, uint32_t sectorBytes)
{
    const TRegularFileSource source(file);
    unsigned char header[RawMode1Sectors.DataOffset];
    // A short read means that the file ends before a whole header, which counts as no raw sector,
    // not as an error.
    if (source.ReadAt(offset, header, sizeof header) != sizeof header)
        return std::nullopt;
    if (std::memcmp(header, CDIO_SECTOR_SYNC_HEADER, CDIO_CD_SYNC_SIZE) != 0)
        return std::nullopt;
    // The header's last byte is the mode. The layout is a copy, so setting the caller's sector
    // size leaves the shared constant alone.
    for (TSectorLayout raw : {RawMode1Sectors, RawMode2Sectors})
        if (header[sizeof header - 1] == raw.Mode) {
            raw.SectorBytes = sectorBytes;
            return raw;
        }
    return std::nullopt;
}

// Reads three numbers with a colon after the first two. "00:02:00" gives (0 * 60 + 2) * 75 + 0 =
// 150. Single digits pass, and minutes have no upper limit of their own.
std::optional<uint64_t> SectorsOfMsf(const std::string &text)
{
    unsigned minutes = 0, seconds = 0, frames = 0;
    const char *at = text.data(), *end = text.data() + text.size();
    for (unsigned *part : {&minutes, &seconds, &frames}) {
        // For unsigned numbers from_chars takes neither a sign nor leading blanks, and a number
        // too large for the type comes back as an error.
        const auto [next, error] = std::from_chars(at, end, *part);
        if (error != std::errc() || next == at)
            return std::nullopt;
        at = next;
        if (part != &frames) {
            if (at == end || *at != ':')
                return std::nullopt;
            ++at;
        }
    }
    // Text left over after the frames makes the whole string invalid.
    if (at != end || seconds >= 60 || frames >= 75)
        return std::nullopt;
    // Widened before multiplying, so a large minute count cannot overflow 32 bits.
    return (uint64_t{minutes} * 60 + seconds) * 75 + frames;
}

fs::path FileBeside(const fs::path &descriptor, const std::string &extension)
{
    fs::path lower = fs::absolute(descriptor).replace_extension(extension);
    std::string upperExtension = extension;
    // Only ASCII letters change, whatever the locale; a mixed-case name such as ".Img" is not
    // tried.
    for (char &c : upperExtension)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const fs::path upper = fs::absolute(descriptor).replace_extension(upperExtension);
    return KindOfFile(lower) == TFileKind::Missing && KindOfFile(upper) != TFileKind::Missing ? upper : lower;
}

std::vector<uint8_t> ReadDescriptor(const fs::path &descriptor, uintmax_t maxBytes, const std::string &kind)
{
    try {
        return ReadWholeFile(descriptor, maxBytes);
    } catch (const TFileError &error) {
        // Only the size limit says something about the format; other failures to read pass on
        // unchanged.
        if (error.Problem != TFileError::TooLarge)
            throw;
        throw TDiscImageError(TDiscImageError::UnknownFormat, descriptor,
                              "it is larger than " + kind + " can be (" + std::to_string(maxBytes) + " bytes)");
    }
}
