// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestChd.h"

#include "platform/ChdFile.h"
#include "tests/support/TestImage.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Makes CHD images for tests in two ways: by running chdman in a child process, or by laying out a
// version 5 file byte by byte. In the second way each hunk is described twice, in a bit-packed map
// that goes into the file and in a plain table of 12 bytes a hunk that only feeds the map's
// checksum. The places of the hunks depend on the packed map's size, so they enter the table after
// the packing is done.
class TBitWriter {
public:
    // Appends the low `bits` bits of value, highest first: Put(5, 4) adds 0101. A fresh zero byte
    // starts at every eighth bit, so unused bits at the end stay zero.
    void Put(uint32_t value, unsigned bits)
    {
        for (unsigned i = bits; i-- > 0;) {
            if (at_ % 8 == 0)
                bytes_.push_back(0);
            if (value >> i & 1)
                bytes_.back() |= static_cast<uint8_t>(0x80 >> (at_ % 8));
            ++at_;
        }
    }
    const std::vector<uint8_t> &Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// A 24-bit big-endian number.
uint32_t BigEndianLength(const uint8_t *bytes)
{
    return uint32_t{bytes[0]} << 16 | uint32_t{bytes[1]} << 8 | bytes[2];
}

// Overwrites bytes, most significant first, so the vector must already reach at + size:
// PutBig(file, 12, 5, 4) gives 00 00 00 05.
void PutBig(std::vector<uint8_t> &bytes, size_t at, uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (size - 1 - i)));
}

}  // namespace

void MakeChd(const fs::path &input, const fs::path &chd, const std::string &codecs)
{
    const pid_t child = fork();
    if (child == 0) {
        // chdman talks of its progress; the test keeps quiet.
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
            _exit(127);
        execlp("chdman", "chdman", "createcd", "-f", "-i", input.c_str(), "-o", chd.c_str(), "-c", codecs.c_str(),
               static_cast<char *>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and the stream buffers
        // copied from the test program; the parent takes 127 as failure.
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("chdman createcd " + input.string() + " -c " + codecs + " failed");
}

// Hunks of type 0 need a `compress`: calling an empty std::function throws.
void WriteTestChd(const fs::path &chd, const std::vector<TTestHunk> &hunks, const std::string &codec,
                  const TTestCompress &compress)
{
    constexpr uint32_t FramesPerHunk = 8, HunkBytes = FramesPerHunk * ChdFrameBytes;
    constexpr size_t HeaderBytes = 124, MapHead = 16;
    constexpr unsigned SelfBits = 8;
    // Every symbol 4 bits long, so the code of a type is the type itself.
    TBitWriter bits;
    for (int symbol = 0; symbol < 16; ++symbol)
        bits.Put(4, 4);
    // All the types come first in the map; lengths, checksums and copy numbers follow in hunk
    // order.
    for (const TTestHunk &hunk : hunks)
        bits.Put(hunk.Type, 4);
    std::vector<uint8_t> entries(hunks.size() * 12);
    std::vector<uint8_t> data;
    for (size_t i = 0; i < hunks.size(); ++i) {
        uint8_t *entry = entries.data() + 12 * i;
        entry[0] = hunks[i].Type;
        if (hunks[i].Type == 4 || hunks[i].Type == 0) {
            const std::vector<uint8_t> hunk(HunkBytes, static_cast<uint8_t>(i));
            const std::vector<uint8_t> stored = hunks[i].Type == 0 ? compress(hunk) : hunk;
            // The checksum covers the plain bytes, even of a hunk stored compressed.
            const uint16_t crc = ChdCrc16(hunk.data(), hunk.size());
            const auto length = static_cast<uint32_t>(stored.size());
            // A hunk kept as it is fills HunkBytes, so the packed map leaves its length out; the
            // table holds it either way.
            if (hunks[i].Type == 0)
                bits.Put(length, 24);
            bits.Put(crc, 16);
            entry[1] = static_cast<uint8_t>(length >> 16);
            entry[2] = static_cast<uint8_t>(length >> 8);
            entry[3] = static_cast<uint8_t>(length);
            entry[10] = static_cast<uint8_t>(crc >> 8);
            entry[11] = static_cast<uint8_t>(crc);
            data.insert(data.end(), stored.begin(), stored.end());
        } else {
            // Only eight bits are kept, so Copied must be below 256. In the table it is the last
            // byte of the six-byte place.
            bits.Put(hunks[i].Copied, SelfBits);
            entry[9] = static_cast<uint8_t>(hunks[i].Copied);
        }
    }
    const std::vector<uint8_t> &map = bits.Bytes();
    // For hunks of types 4, 5 and 5 the map takes 64 + 12 + 16 + 8 + 8 = 108 bits, so 14 bytes,
    // and the data starts at 124 + 16 + 14 = 154.
    const uint64_t dataStart = HeaderBytes + MapHead + map.size();
    // The places of the hunks kept as they are, once the map's size is
    // known, for the map's checksum.
    uint64_t at = dataStart;
    for (size_t i = 0; i < hunks.size(); ++i)
        if (hunks[i].Type == 4 || hunks[i].Type == 0) {
            for (int b = 0; b < 6; ++b)
                entries[12 * i + 4 + b] = static_cast<uint8_t>(at >> (40 - 8 * b));
            at += BigEndianLength(entries.data() + 12 * i + 1);
        }

    const std::string track = "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:" + std::to_string(hunks.size() * FramesPerHunk)
                              + " PREGAP:0 PGTYPE:MODE1 PGSUB:RW POSTGAP:0";
    std::vector<uint8_t> file(HeaderBytes + MapHead);
    std::copy_n(ChdMagic, 8, file.begin());
    PutBig(file, 8, HeaderBytes, 4);
    PutBig(file, 12, 5, 4);
    for (size_t i = 0; i < 4; ++i)
        file[16 + i] = static_cast<uint8_t>(codec.at(i));
    PutBig(file, 32, uint64_t{HunkBytes} * hunks.size(), 8);
    PutBig(file, 40, HeaderBytes, 8);
    // By now `at` is just past the last stored hunk, where the track's metadata is appended.
    PutBig(file, 48, at, 8);
    PutBig(file, 56, HunkBytes, 4);
    PutBig(file, 60, ChdFrameBytes, 4);
    PutBig(file, HeaderBytes, map.size(), 4);
    PutBig(file, HeaderBytes + 4, dataStart, 6);
    PutBig(file, HeaderBytes + 10, ChdCrc16(entries.data(), entries.size()), 2);
    file[HeaderBytes + 12] = 24;  // bits of a compressed length
    file[HeaderBytes + 13] = SelfBits;
    file[HeaderBytes + 14] = 8;
    file.insert(file.end(), map.begin(), map.end());
    file.insert(file.end(), data.begin(), data.end());
    std::vector<uint8_t> meta(16 + track.size() + 1, 0);  // the text ends in a NUL
    PutBig(meta, 0, ChdTag("CHT2"), 4);
    meta[4] = 1;
    // The length counts the closing NUL but not the 16 bytes before the text.
    PutBig(meta, 5, track.size() + 1, 3);
    std::copy(track.begin(), track.end(), meta.begin() + 16);
    file.insert(file.end(), meta.begin(), meta.end());
    WriteFileBytes(chd, file);
}
