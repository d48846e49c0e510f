// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestImage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Writes disc images to files, and searches and edits them as byte vectors in memory. An ISO image
// can be wrapped into raw sectors and given a cue sheet, or read whole so that its folders can be
// changed at the offsets ISO 9660 fixes. The editing functions find records by walking their
// length bytes and patch numbers in both byte orders; writing the changed vector back is left to
// the caller.
uint32_t LittleEndian32(const std::vector<uint8_t> &bytes, size_t at)
{
    return uint32_t(bytes.at(at)) | uint32_t(bytes.at(at + 1)) << 8 | uint32_t(bytes.at(at + 2)) << 16
           | uint32_t(bytes.at(at + 3)) << 24;
}

}  // namespace

void WriteTestImage(const fs::path &folder, const fs::path &image, const TIsoImageOptions &options)
{
    WriteIsoImage(folder, image, options);
}

// Two decimal digits in one byte, the tens in the high half: 59 gives 0x59. Holds for 0 to 99.
uint8_t Bcd(uint64_t value)
{
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

// The sector must come zeroed: bytes 0 and 11 of the sync pattern are zero and are not written
// here.
void PutRawSectorHead(uint8_t *sector, const TSectorLayout &layout, uint64_t address)
{
    std::fill(sector + 1, sector + 11, 0xFF);
    // Disc time starts 150 frames, two seconds at 75 a second, before the first sector: address 0
    // becomes 00:02:00 and 4350 becomes 01:00:00.
    const uint64_t msf = address + 150;
    sector[12] = Bcd(msf / (75 * 60));
    sector[13] = Bcd(msf / 75 % 60);
    sector[14] = Bcd(msf % 75);
    sector[15] = layout.Mode;
    if (layout.Mode == 2)
        sector[18] = sector[22] = 0x08;  // subheader: form 1, data
}

// Wraps each whole sector of the image; a shorter rest at its end is dropped. Bytes after the data
// stay zero, as no error correction codes are computed. The layout must leave room for
// VolumeSectorBytes from DataOffset on.
void WriteRawImage(const fs::path &iso, const fs::path &bin, const TSectorLayout &layout)
{
    const std::vector<uint8_t> cooked = FileBytes(iso);
    std::vector<uint8_t> raw;
    const size_t sectors = cooked.size() / VolumeSectorBytes;
    raw.reserve(sectors * layout.SectorBytes);
    for (size_t i = 0; i < sectors; ++i) {
        std::vector<uint8_t> sector(layout.SectorBytes, 0);
        if (layout.SectorBytes != VolumeSectorBytes)
            PutRawSectorHead(sector.data(), layout, i);
        std::copy_n(cooked.begin() + static_cast<std::ptrdiff_t>(i * VolumeSectorBytes), VolumeSectorBytes,
                    sector.begin() + layout.DataOffset);
        raw.insert(raw.end(), sector.begin(), sector.end());
    }
    WriteFileBytes(bin, raw);
}

void WriteCueSheet(const fs::path &sheet, const std::string &binName, const std::string &mode, const std::string &more)
{
    std::ofstream out(sheet, std::ios::binary);
    out << "FILE \"" << binName << "\" BINARY\r\n  TRACK 01 " << mode << "\r\n    INDEX 01 00:00:00\r\n" << more;
    if (!out)
        throw std::runtime_error("cannot write " + sheet.string());
}

// The command needs at least the program's name, which is looked up in PATH. Waits for the program
// to end; a failed start, a signal or a nonzero exit status throws.
void RunImageTool(const std::vector<std::string> &command)
{
    std::string text;
    std::vector<char *> argv;
    for (const std::string &word : command) {
        argv.push_back(const_cast<char *>(word.c_str()));
        text += (text.empty() ? "" : " ") + word;
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the image tool failed: " + text);
}

std::vector<uint8_t> FileBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path &file, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// The name must match byte for byte, including a version suffix such as ";1" where the record has
// one.
TRecordAt FindDirectoryRecord(const std::vector<uint8_t> &image, uint32_t folderSector, const std::string &name)
{
    const size_t start = size_t{folderSector} * VolumeSectorBytes;
    const uint32_t bytes = LittleEndian32(image, start + 10);  // the "." record holds the folder's size
    for (size_t at = start; at < start + bytes;) {
        const uint8_t length = image.at(at);
        if (length == 0) {
            // A zero length means the rest of the sector is unused: from anywhere in sector 20 the
            // walk goes on at the start of sector 21.
            at = (at / VolumeSectorBytes + 1) * VolumeSectorBytes;
            continue;
        }
        const std::string recorded(image.begin() + static_cast<std::ptrdiff_t>(at + 33),
                                   image.begin() + static_cast<std::ptrdiff_t>(at + 33 + image.at(at + 32)));
        if (recorded == name)
            return {at, LittleEndian32(image, at + 2), LittleEndian32(image, at + 10)};
        at += length;
    }
    throw std::runtime_error("no directory record " + name);
}

// Takes eight bytes, little-endian then big-endian: 0x01020304 becomes 04 03 02 01 01 02 03 04.
void PutBothEndian(std::vector<uint8_t> &image, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        image.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
        image.at(offset + 7 - i) = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t RootFolderSector(const std::vector<uint8_t> &image)
{
    // The primary volume descriptor is sector 16; the root's record stands at its byte 156, with
    // the sector number 2 bytes in.
    return LittleEndian32(image, 16 * VolumeSectorBytes + 156 + 2);
}

// Adds filler records named "F" after the last one in the folder's first sector until exactly
// `tail` bytes are left, then gives those a length byte of `tail`. With 600 bytes free and a tail
// of 20, the fillers take 254, 254 and 72. The tail must be 1 to 255 to fit that byte.
void FillFolderToItsEnd(std::vector<uint8_t> &image, uint32_t folderSector, size_t tail)
{
    const size_t start = size_t{folderSector} * VolumeSectorBytes;
    size_t at = start;
    while (image.at(at) != 0)
        at += image[at];
    while (start + VolumeSectorBytes - at > tail) {
        const size_t length = std::min<size_t>(start + VolumeSectorBytes - tail - at, 254);
        // A record takes at least 33 fixed bytes and a one-byte name. With 530 bytes to fill, two
        // records of 254 leave 22, and this throws with those two already written.
        if (length < 34)
            throw std::runtime_error("no room for a record before the folder's last bytes");
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at), length, 0);
        image[at] = static_cast<uint8_t>(length);
        image[at + 32] = 1;
        image[at + 33] = 'F';
        at += length;
    }
    image.at(at) = static_cast<uint8_t>(tail);
}

// Builds a new folder at the image's end and points the parent's record at it; the old folder's
// sectors stay in place. All the names share one file's sector and size. The image must be a whole
// number of sectors long, or the new folder would not start at folderSector.
void ReplaceFolderEntries(std::vector<uint8_t> &image, uint32_t parentSector, const std::string &folderName,
                          const std::vector<std::string> &names, uint32_t fileSector, uint32_t fileSize)
{
    const uint32_t folderSector = static_cast<uint32_t>(image.size() / VolumeSectorBytes);
    std::vector<uint8_t> folder;
    const auto add = [&](const std::string &name, uint32_t sector, uint32_t size, bool isFolder) {
        // A padding byte after a name of even length keeps the record's length even: a name of 1
        // byte gives 34, one of 8 gives 42.
        const size_t length = 33 + name.size() + (name.size() % 2 == 0 ? 1 : 0);
        // A record never crosses into the next sector.
        if (folder.size() / VolumeSectorBytes != (folder.size() + length - 1) / VolumeSectorBytes)
            folder.resize((folder.size() / VolumeSectorBytes + 1) * VolumeSectorBytes);
        std::vector<uint8_t> record(length, 0);
        record[0] = static_cast<uint8_t>(length);
        PutBothEndian(record, 2, sector);
        PutBothEndian(record, 10, size);
        record[25] = isFolder ? 2 : 0;
        record[28] = record[31] = 1;  // volume 1 of 1
        record[32] = static_cast<uint8_t>(name.size());
        std::copy(name.begin(), name.end(), record.begin() + 33);
        folder.insert(folder.end(), record.begin(), record.end());
    };
    add(std::string(1, '\0'), folderSector, 0, true);  // ".", its size set below
    add(std::string(1, '\1'), parentSector, VolumeSectorBytes, true);
    for (const std::string &name : names)
        add(name, fileSector, fileSize, false);
    folder.resize((folder.size() + VolumeSectorBytes - 1) / VolumeSectorBytes * VolumeSectorBytes);
    const uint32_t size = static_cast<uint32_t>(folder.size());
    // The "." record is the folder's first, so its size field is at byte 10. The size is known
    // only after the rounding up to whole sectors.
    PutBothEndian(folder, 10, size);
    image.insert(image.end(), folder.begin(), folder.end());
    // Throws when the parent has no such folder; the image has already grown by then.
    const TRecordAt record = FindDirectoryRecord(image, parentSector, folderName);
    PutBothEndian(image, record.Offset + 2, folderSector);
    PutBothEndian(image, record.Offset + 10, size);
}
