// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codecs a CHD's hunks are compressed with, over Debian's zlib, liblzma,
// libzstd and libFLAC: the plain ones (deflate, LZMA, zstd, and Huffman
// codes of bytes), which compress a hunk as it is, FLAC, which takes a hunk
// for 16-bit stereo samples, and the CD ones, which compress a hunk's sector
// data and its subcode apart (cdlz, cdzl, cdzs, cdfl). No Qt.

#include "platform/ChdFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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
