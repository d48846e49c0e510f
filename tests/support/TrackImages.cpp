// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TrackImages.h"

#include "tests/support/TestImage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The EDC of a sector (ECMA-130 14.3): a CRC of the polynomial
// (x^16 + x^15 + x^2 + 1)(x^16 + x^2 + x + 1), least significant bit first.
uint32_t Edc(const uint8_t *bytes, size_t size)
{
    // The table is built on first use and kept. Each entry is one byte carried through eight
    // shifts, with 0xD8018001 as the polynomial's bits in reversed order, so that the loop below
    // can take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? value >> 1 ^ 0xD8018001u : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    // The register starts at zero and is not inverted at the end, so a run of zero bytes gives an
    // EDC of zero.
    uint32_t edc = 0;
    for (size_t i = 0; i < size; ++i)
        edc = edc >> 8 ^ table[(edc ^ bytes[i]) & 0xFF];
    return edc;
}

// Writes the low `bytes` bytes of value, lowest first, over what is at `at`; the caller makes sure
// that there is room. Higher bytes are dropped: 2352 (0x0930) in two bytes becomes 30 09.
void PutLittle(uint8_t *at, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Appends instead of overwriting, highest byte first: 2352 in two bytes becomes 09 30. Counting i
// down inside the condition lets the unsigned index end after 0 without wrapping in the body.
void PutBig(std::vector<uint8_t> &out, uint64_t value, size_t bytes)
{
    for (size_t i = bytes; i-- > 0;)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Fills one sector in a buffer that the caller has zeroed: bytes not written here, such as the ECC
// and any subchannel, keep their zeros. With null data the user data stays as it was. The EDC
// comes last because it covers what the earlier steps write.
void RawSector(uint8_t *sector, const uint8_t *data, const TSectorLayout &layout, uint64_t address)
{
    PutRawSectorHead(sector, layout, address);
    if (data)
        std::copy_n(data, VolumeSectorBytes, sector + layout.DataOffset);
    // EDC over header and data (MODE1) or subheader and data (MODE2 form 1).
    const size_t from = layout.Mode == 1 ? 0 : 16;
    // With user data at 16 the EDC lies at 2064 and covers the 2064 bytes before it; with user
    // data at 24 it lies at 2072 and covers the 2056 bytes from 16 on.
    const size_t edcAt = layout.DataOffset + VolumeSectorBytes;
    PutLittle(sector + edcAt, Edc(sector + from, edcAt - from), 4);
}

void WriteText(const fs::path &file, const std::string &text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Keeps the order of the vector and includes the pregaps. The file offsets that the Alcohol and
// Nero writers count up hold only for this same order.
TSectorBytes Joined(const std::vector<TWrittenTrack> &tracks)
{
    TSectorBytes all;
    for (const TWrittenTrack &track : tracks)
        all.insert(all.end(), track.Bytes.begin(), track.Bytes.end());
    return all;
}

// The track's length from INDEX 01 on. Bytes must hold at least the pregap, or the unsigned
// subtraction wraps. For example, 1,058,400 bytes of 2352-byte sectors are 450 sectors, and a
// pregap of 150 leaves 300.
uint64_t Sectors(const TWrittenTrack &track)
{
    return track.Bytes.size() / track.SectorBytes - track.Pregap;
}

}  // namespace

TSectorBytes RawSectors(const TSectorBytes &cooked, const TSectorLayout &layout, uint64_t firstSector)
{
    if (layout.SectorBytes == VolumeSectorBytes)
        return cooked;
    // Only whole sectors are converted; a shorter rest at the end of `cooked` is left out.
    const size_t count = cooked.size() / VolumeSectorBytes;
    TSectorBytes raw(count * layout.SectorBytes, 0);
    for (size_t i = 0; i < count; ++i)
        RawSector(raw.data() + i * layout.SectorBytes, cooked.data() + i * VolumeSectorBytes, layout, firstSector + i);
    return raw;
}

// The sectors take the addresses from firstSector - count to firstSector - 1, so that the track's
// own sectors, made with the same firstSector, carry on the numbering.
TSectorBytes PregapSectors(uint64_t count, const TSectorLayout &layout, uint64_t firstSector)
{
    const TSectorBytes zero(count * VolumeSectorBytes, 0);
    return RawSectors(zero, layout, firstSector - count);
}

// Takes tracks of 2352-byte sectors, in ascending order of session: track numbers are given
// session by session, while the image keeps the order of the vector. The table of contents is
// gathered as text first, because the head of the .ccd states how many entries follow.
void WriteCloneCd(const fs::path &stem, const std::vector<TWrittenTrack> &tracks)
{
    const TSectorBytes image = Joined(tracks);
    WriteFileBytes(fs::path(stem).replace_extension(".img"), image);
    // 96 bytes of subchannel for each 2352-byte sector: an image of 300 sectors, 705,600 bytes,
    // gets a .sub of 28,800 bytes.
    WriteFileBytes(fs::path(stem).replace_extension(".sub"), TSectorBytes(image.size() / 2352 * 96, 0));
    std::map<unsigned, std::vector<const TWrittenTrack *>> sessions;
    for (const TWrittenTrack &track : tracks)
        sessions[track.Session].push_back(&track);
    std::string entries, trackSections;
    // `entry` numbers the table's entries across the disc and ends as TocEntries; `number` is the
    // count of tracks already listed and does not restart with a session.
    size_t entry = 0, number = 0;
    // Adds one entry whose position is given both as a sector (PLBA) and as minute, second and
    // frame. The latter include the 150 sectors of lead-in: sector 16 becomes 166 frames, which is
    // 0:02:16.
    const auto add = [&](unsigned session, unsigned point, bool data, int64_t lba) {
        entries += "[Entry " + std::to_string(entry++) + "]\nSession=" + std::to_string(session) + "\nPoint=0x"
                   + (point < 16 ? "0" : "") +
                   [&] {
                       // Gives the digits without padding, which is why a zero is put before
                       // points below 16: track 10 is written as 0x0a.
                       char hex[8];
                       std::snprintf(hex, sizeof hex, "%x", point);
                       return std::string(hex);
                   }()
                   + "\nADR=0x01\nControl=" + (data ? "0x04" : "0x00") + "\nTrackNo=0\nAMin=0\nASec=0\nAFrame=0\n"
                   + "ALBA=-150\nZero=0\nPMin=" + std::to_string((lba + 150) / 4500)
                   + "\nPSec=" + std::to_string((lba + 150) / 75 % 60) + "\nPFrame=" + std::to_string((lba + 150) % 75)
                   + "\nPLBA=" + std::to_string(lba) + "\n";
    };
    for (const auto &[session, list] : sessions) {
        const TWrittenTrack &last = *list.back();
        // Points A0 and A1 hold the first and last track number in the minute field. The sector
        // passed is chosen so that the 150 added in `add` cancels out: for track 2, 2 * 4500 - 150
        // = 8850 gives minute 2, second 0, frame 0. Both need `number` as it stands before the
        // loop below advances it.
        add(session, 0xA0, list.front()->Data, static_cast<int64_t>(number + 1) * 4500 - 150);
        add(session, 0xA1, last.Data, static_cast<int64_t>(number + list.size()) * 4500 - 150);
        // The session's lead-out begins at the sector just past its last track.
        add(session, 0xA2, last.Data, static_cast<int64_t>(last.FirstSector + Sectors(last)));
        for (const TWrittenTrack *track : list) {
            ++number;
            add(session, static_cast<unsigned>(number), track->Data, static_cast<int64_t>(track->FirstSector));
            // Byte 15 of a raw sector is the mode in its header. It is read from the first sector
            // stored, which belongs to the pregap when there is one, so a data track must bring at
            // least one raw sector.
            trackSections += "[TRACK " + std::to_string(number)
                             + "]\nMODE=" + (track->Data ? std::to_string(track->Bytes[15]) : "0")
                             + "\nINDEX 1=" + std::to_string(track->FirstSector) + "\n";
        }
    }
    WriteText(fs::path(stem).replace_extension(".ccd"),
              "[CloneCD]\nVersion=3\n[Disc]\nTocEntries=" + std::to_string(entry)
                  + "\nSessions=" + std::to_string(sessions.size()) + "\nDataTracksScrambled=0\nCDTextLength=0\n"
                  + entries + trackSections);
}

// Works out where every block lies, then fills a zeroed buffer in place, so blocks can point at
// later ones before those are written. The tracks must be in ascending order of session, since
// blocks and offsets are counted session by session while the .mdf keeps the order of the vector.
void WriteAlcohol(const fs::path &stem, const std::vector<TWrittenTrack> &tracks)
{
    WriteFileBytes(fs::path(stem).replace_extension(".mdf"), Joined(tracks));
    std::map<unsigned, std::vector<size_t>> sessions;
    for (size_t i = 0; i < tracks.size(); ++i)
        sessions[tracks[i].Session].push_back(i);
    // Header, session blocks, track blocks, extra blocks, footer, name.
    const size_t sessionsAt = 88, tracksAt = sessionsAt + 24 * sessions.size();
    // For two tracks in one session the track blocks begin at 88 + 24 = 112, the extra blocks at
    // 112 + 160 = 272, the footer at 288 and the name at 304.
    const size_t extrasAt = tracksAt + 80 * tracks.size(), footerAt = extrasAt + 8 * tracks.size();
    const size_t nameAt = footerAt + 16;
    // Six bytes for the five characters of the name and the zero that ends it.
    std::vector<uint8_t> mds(nameAt + 6, 0);
    std::copy_n("MEDIA DESCRIPTOR", 16, mds.begin());
    mds[16] = 1;
    mds[17] = 3;
    PutLittle(&mds[20], sessions.size(), 2);
    PutLittle(&mds[80], sessionsAt, 4);
    // `block` runs on across sessions because all track blocks lie in one row, as do their extra
    // blocks; `offset` is the current track's start in the .mdf.
    size_t block = 0, s = 0;
    uint64_t offset = 0;
    for (const auto &[session, list] : sessions) {
        uint8_t *at = &mds[sessionsAt + 24 * s++];
        const TWrittenTrack &first = tracks[list.front()], &last = tracks[list.back()];
        PutLittle(at, first.FirstSector - first.Pregap, 4);
        PutLittle(at + 4, last.FirstSector + Sectors(last), 4);
        PutLittle(at + 8, session, 2);
        at[10] = static_cast<uint8_t>(list.size());
        PutLittle(at + 12, list.front() + 1, 2);
        PutLittle(at + 14, list.back() + 1, 2);
        // Points at the session's first track block, so it has to be written before the loop below
        // moves `block` on.
        PutLittle(at + 20, tracksAt + 80 * block, 4);
        for (const size_t i : list) {
            const TWrittenTrack &track = tracks[i];
            uint8_t *t = &mds[tracksAt + 80 * block];
            // Sound, a DVD's sectors, MODE1, MODE2 form 1.
            t[0] = !track.Data                                               ? 0xA9
                   : track.SectorBytes == 2048                               ? 0x02
                   : track.Bytes[track.Pregap * track.SectorBytes + 15] == 1 ? 0xAA
                                                                             : 0xEC;
            t[1] = track.SectorBytes == 2448 ? 0x08 : 0x00;
            t[2] = track.Data ? 0x14 : 0x10;
            t[4] = static_cast<uint8_t>(i + 1);
            PutLittle(t + 12, extrasAt + 8 * block, 4);
            PutLittle(t + 16, track.SectorBytes, 2);
            PutLittle(t + 36, track.FirstSector, 4);
            // The track's data is pointed at from INDEX 01, past its pregap: 150 sectors of 2352
            // bytes put it 352,800 bytes after `offset`. The pregap's length goes into the extra
            // block.
            PutLittle(t + 40, offset + track.Pregap * track.SectorBytes, 8);
            PutLittle(t + 48, 1, 4);
            PutLittle(t + 52, footerAt, 4);
            PutLittle(&mds[extrasAt + 8 * block], track.Pregap, 4);
            PutLittle(&mds[extrasAt + 8 * block + 4], Sectors(track), 4);
            // Moves on by all the bytes, pregap included, to match what Joined wrote.
            offset += track.Bytes.size();
            ++block;
        }
    }
    PutLittle(&mds[footerAt], nameAt, 4);
    std::copy_n("*.mdf", 5, mds.begin() + static_cast<std::ptrdiff_t>(nameAt));
    WriteFileBytes(fs::path(stem).replace_extension(".mds"), mds);
}

// Writes the sectors first, then the chunks that describe them, and last a trailer that says where
// the chunks begin. The two versions differ in chunk names, in how cue positions are written and
// in the width of offsets. The tracks must be in ascending order of session, for the running
// offset to match the joined sectors.
void WriteNero(const fs::path &image, const std::vector<TWrittenTrack> &tracks, bool secondVersion)
{
    std::vector<uint8_t> out = Joined(tracks);
    // Taken before the first chunk is appended, as each one makes `out` longer.
    const uint64_t chunksAt = out.size();
    std::map<unsigned, std::vector<size_t>> sessions;
    for (size_t i = 0; i < tracks.size(); ++i)
        sessions[tracks[i].Session].push_back(i);
    // A chunk is a four-letter name, the size of its body in big-endian order and the body; the
    // size does not count the eight bytes before it.
    const auto chunk = [&](const char *name, const std::vector<uint8_t> &body) {
        out.insert(out.end(), name, name + 4);
        PutBig(out, body.size(), 4);
        out.insert(out.end(), body.begin(), body.end());
    };
    uint64_t offset = 0;
    for (const auto &[session, list] : sessions) {
        std::vector<uint8_t> cue, dao;
        // An entry takes eight bytes in both versions. The second stores the sector as a signed
        // number, the first a zero byte and minute, second and frame in BCD with the lead-in
        // added: sector -150 is FF FF FF 6A in the one and four zero bytes in the other.
        const auto cueEntry = [&](uint8_t control, unsigned track, unsigned index, int64_t lba) {
            cue.push_back(control);
            cue.push_back(Bcd(track));
            cue.push_back(Bcd(index));
            cue.push_back(0);
            if (secondVersion) {
                PutBig(cue, static_cast<uint32_t>(static_cast<int32_t>(lba)), 4);
            } else {
                cue.push_back(0);
                cue.push_back(Bcd(static_cast<uint64_t>(lba + 150) / 4500));
                cue.push_back(Bcd(static_cast<uint64_t>(lba + 150) / 75 % 60));
                cue.push_back(Bcd(static_cast<uint64_t>(lba + 150) % 75));
            }
        };
        const TWrittenTrack &first = tracks[list.front()], &last = tracks[list.back()];
        // Converted to signed before subtracting, so that a first track at sector 0 gives -150.
        cueEntry(first.Data ? 0x41 : 0x01, 0, 0, static_cast<int64_t>(first.FirstSector) - 150);
        const size_t offsetBytes = secondVersion ? 8 : 4;
        // Holds the place of the chunk's size, which is known only when all tracks are in and is
        // filled in after the loop.
        PutBig(dao, 0, 4);
        dao.insert(dao.end(), 14, 0);
        PutBig(dao, 0, 2);
        dao.push_back(static_cast<uint8_t>(list.front() + 1));
        dao.push_back(static_cast<uint8_t>(list.back() + 1));
        for (const size_t i : list) {
            const TWrittenTrack &track = tracks[i];
            // A pregap gets an INDEX 00 entry only when the file keeps its sectors.
            if (track.Pregap > 0)
                cueEntry(track.Data ? 0x41 : 0x01, static_cast<unsigned>(i + 1), 0,
                         static_cast<int64_t>(track.FirstSector - track.Pregap));
            cueEntry(track.Data ? 0x41 : 0x01, static_cast<unsigned>(i + 1), 1,
                     static_cast<int64_t>(track.FirstSector));
            dao.insert(dao.end(), 12, 0);
            PutBig(dao, track.SectorBytes, 2);
            // The track's mode: sound, 2048 bytes of data, raw MODE1 or
            // MODE2, each raw one with the subchannel after it or not.
            const bool sub = track.SectorBytes == 2448;
            const uint8_t mode =
                track.Data && track.SectorBytes != 2048 ? track.Bytes[track.Pregap * track.SectorBytes + 15] : 0;
            PutBig(dao,
                   !track.Data                 ? (sub ? 0x10 : 0x07)
                   : track.SectorBytes == 2048 ? 0x00
                   : mode == 1                 ? (sub ? 0x0F : 0x05)
                                               : (sub ? 0x11 : 0x06),
                   2);
            PutBig(dao, 0, 2);
            // Three offsets in the file: the pregap's start, INDEX 01 and the track's end. A track
            // at 0 with 450 sectors of 2352 bytes, 150 of them pregap, has 0, 352,800 and
            // 1,058,400.
            PutBig(dao, offset, offsetBytes);
            PutBig(dao, offset + track.Pregap * track.SectorBytes, offsetBytes);
            PutBig(dao, offset + track.Bytes.size(), offsetBytes);
            offset += track.Bytes.size();
        }
        cueEntry(last.Data ? 0x41 : 0x01, 0xAA, 1, static_cast<int64_t>(last.FirstSector + Sectors(last)));
        // The size inside the body is little-endian, unlike the other numbers here. With one track
        // in the second version it is 22 bytes of head and 42 for the track, 64 in all.
        PutLittle(dao.data(), dao.size(), 4);
        chunk(secondVersion ? "CUEX" : "CUES", cue);
        chunk(secondVersion ? "DAOX" : "DAOI", dao);
    }
    for (const auto &[session, list] : sessions) {
        std::vector<uint8_t> sinf;
        PutBig(sinf, list.size(), 4);
        chunk("SINF", sinf);
    }
    chunk("END!", {});
    out.insert(out.end(), secondVersion ? "NER5" : "NERO", (secondVersion ? "NER5" : "NERO") + 4);
    // The trailer ends the file, so a reader can find the chunks from there: 12 bytes with an
    // 8-byte offset in the second version, 8 bytes with a 4-byte one in the first.
    if (secondVersion)
        PutBig(out, chunksAt, 8);
    else
        PutBig(out, chunksAt, 4);
    WriteFileBytes(image, out);
}

// The command goes through the shell, so callers quote their paths themselves. A program that is
// not found also gives a status other than zero and throws.
void RunTool(const std::string &command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

namespace {

// Runs udfclient on the image with the commands; returns what it printed.
std::string RunUdfClient(const fs::path &image, const std::string &commands, bool write)
{
    // The script lies beside the image and is removed only after success; a failed run leaves it
    // there to look at.
    const fs::path script = fs::path(image).replace_extension(".udfclient");
    WriteText(script, commands + "quit\n");
    const std::string command = std::string("udfclient ") + (write ? "-W " : "") + "-b 2048 '" + image.string()
                                + "' < '" + script.string() + "' 2>&1";
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run udfclient");
    std::string output;
    char buffer[4096];
    // Reads until the program closes its output, so that it cannot block on a full pipe while
    // pclose waits for it.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    // The output, which includes standard error, is searched too, so a command that reports
    // trouble counts as a failure even when the exit status is zero.
    if (::pclose(pipe) != 0 || output.find("couldn't") != std::string::npos)
        throw std::runtime_error("udfclient failed: " + output.substr(0, 2000));
    fs::remove(script);
    return output;
}

}  // namespace

void WriteUdfImage(const fs::path &folder, const fs::path &image)
{
    fs::remove(image);
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream(image, std::ios::binary).close();
    fs::resize_file(image, uintmax_t{1} << 30);
    RunTool("mkudffs -b 2048 --label=SORVANTO '" + image.string() + "'");
    // udfclient shows the volume as a folder of the root, named after the
    // volume's identifiers.
    const std::string listing = RunUdfClient(image, "ls\n", false);
    // The newline in the pattern ties the match to the start of a line, that of the first folder
    // listed.
    const size_t line = listing.find("\ndrwx");
    if (line == std::string::npos)
        throw std::runtime_error("udfclient shows no volume: " + listing.substr(0, 2000));
    const std::string row = listing.substr(line + 1, listing.find('\n', line + 1) - line - 1);
    // The name is what follows the row's last space, so a row ending in " NAME" gives "/NAME".
    const std::string volume = "/" + row.substr(row.rfind(' ') + 1);
    const auto inVolume = [&](const fs::path &relative) {
        return relative == "." ? volume : volume + "/" + relative.string();
    };
    std::vector<std::pair<fs::path, std::vector<std::string>>> batches;
    std::string folders;
    // Sorts the entries of one folder, without going deeper: folders become mkdir commands in
    // `folders`, files join the batch of their folder, which is begun when the last batch belongs
    // to another.
    const auto add = [&](const fs::path &relative) {
        for (const fs::directory_entry &entry : fs::directory_iterator(folder / relative)) {
            if (entry.is_directory()) {
                folders += "cd " + inVolume(relative) + "\nmkdir " + entry.path().filename().string() + "\n";
                continue;
            }
            if (batches.empty() || batches.back().first != relative)
                batches.push_back({relative, {}});
            batches.back().second.push_back(entry.path().filename().string());
        }
    };
    // The root's batch is there even without files, so that at least one run takes place and makes
    // the folders of a tree that holds no files.
    batches.push_back({".", {}});
    add(".");
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.is_directory()) {
            // Each folder is listed before the folders inside it, so its mkdir comes before theirs
            // in the script.
            add(entry.path().filename());
            for (const fs::directory_entry &inner : fs::directory_iterator(entry.path()))
                if (inner.is_directory())
                    add(entry.path().filename() / inner.path().filename());
        }
    // The folders are made in the first run, before its files are put.
    for (const auto &[relative, names] : batches) {
        // The exchange leaves `folders` empty, so later runs do not make the folders again. cd
        // sets the place in the volume and lcd the one on the host, which lets put work with bare
        // file names.
        std::string commands =
            std::exchange(folders, {}) + "cd " + inVolume(relative) + "\nlcd " + (folder / relative).string() + "\n";
        for (const std::string &name : names)
            commands += "put " + name + "\n";
        RunUdfClient(image, commands, true);
    }
}
