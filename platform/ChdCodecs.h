// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codecs a CHD's hunks are compressed with, over Debian's zlib, liblzma,
// libzstd and libFLAC: the plain ones (deflate, LZMA, zstd), which compress
// a hunk as it is, FLAC, which takes a hunk for 16-bit stereo samples, and
// the CD ones, which compress a hunk's sector data and
// its subcode apart (cdlz, cdzl, cdzs, cdfl). No Qt.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

// The four-character code a CHD names a codec by, as a big-endian number.
constexpr uint32_t ChdTag(const char (&name)[5])
{
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8
           | uint32_t(uint8_t(name[3]));
}

// A CD frame as a CHD keeps it: the 2352 bytes of the sector, then 96 of
// subcode.
constexpr uint32_t ChdSectorBytes = 2352;
constexpr uint32_t ChdSubcodeBytes = 96;
constexpr uint32_t ChdFrameBytes = ChdSectorBytes + ChdSubcodeBytes;

// What a codec throws when the bytes it is given do not decompress into a
// whole hunk; the reason in English.
class TChdCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TChdCodec {
public:
    virtual ~TChdCodec() = default;
    // Decompresses `size` bytes into exactly `outSize` bytes; throws
    // TChdCodecError. Keeps no state between calls: any thread may call.
    virtual void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const = 0;
};

// The codec a CHD names by `tag`, for hunks of `hunkBytes`; null for a codec
// that is not read.
std::unique_ptr<const TChdCodec> MakeChdCodec(uint32_t tag, uint32_t hunkBytes);
