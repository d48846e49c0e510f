// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdCodecs.h"

#include "platform/CdEcc.h"
#include "platform/ChdFlac.h"
#include "platform/ChdHuffman.h"

#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

size_t WholeFrames(size_t hunkBytes)
{
    if (hunkBytes % ChdFrameBytes != 0)
        throw TChdCodecError("its hunks hold no whole number of CD frames");
    return hunkBytes / ChdFrameBytes;
}

// Raw deflate, without zlib's header.
class TDeflate : public TChdCodec {
public:
    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw TChdCodecError("zlib cannot start");
        stream.next_in = const_cast<Bytef *>(in);
        stream.avail_in = static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(outSize);
        const int result = inflate(&stream, Z_FINISH);
        const uLong produced = stream.total_out;
        inflateEnd(&stream);
        if ((result != Z_STREAM_END && result != Z_OK && result != Z_BUF_ERROR) || produced != outSize)
            throw TChdCodecError("its deflate data is damaged");
    }
};

// Raw LZMA as the LZMA SDK's encoder writes it at level 8 for one hunk:
// lc 3, lp 0, pb 2, no end mark. The dictionary need only hold the hunk.
class TLzma : public TChdCodec {
public:
    explicit TLzma(uint32_t hunkBytes) : dictionary_(std::max<uint32_t>(hunkBytes, LZMA_DICT_SIZE_MIN)) {}

    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        lzma_options_lzma options{};
        options.dict_size = dictionary_;
        options.lc = 3;
        options.lp = 0;
        options.pb = 2;
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
            throw TChdCodecError("liblzma cannot start");
        stream.next_in = in;
        stream.avail_in = size;
        stream.next_out = out;
        stream.avail_out = outSize;
        const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
        const size_t left = stream.avail_out;
        lzma_end(&stream);
        // The stream has no end mark: it ends where the hunk is full.
        if ((result != LZMA_OK && result != LZMA_STREAM_END) || left != 0)
            throw TChdCodecError("its LZMA data is damaged");
    }

private:
    uint32_t dictionary_;
};

class TZstd : public TChdCodec {
public:
    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        const size_t produced = ZSTD_decompress(out, outSize, in, size);
        if (ZSTD_isError(produced) || produced != outSize)
            throw TChdCodecError("its zstd data is damaged");
    }
};

// A hunk of CD frames: the sector data of every frame, compressed by one
// codec, then their subcode by another. Before them, a bit for each frame
// whose sync pattern and error correction were left out (a Mode 1 sector
// that had them right), then the sector data's compressed length.
class TCdCodec : public TChdCodec {
public:
    TCdCodec(std::unique_ptr<const TChdCodec> sectors, std::unique_ptr<const TChdCodec> subcode)
        : sectors_(std::move(sectors)), subcode_(std::move(subcode))
    {
    }

    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        const size_t frames = WholeFrames(outSize);
        const size_t flagBytes = (frames + 7) / 8;
        const size_t lengthBytes = outSize < 65536 ? 2 : 3;
        if (size < flagBytes + lengthBytes)
            throw TChdCodecError("it is shorter than its header");
        size_t sectorBytes = 0;
        for (size_t i = 0; i < lengthBytes; ++i)
            sectorBytes = sectorBytes << 8 | in[flagBytes + i];
        const size_t head = flagBytes + lengthBytes;
        if (sectorBytes > size - head)
            throw TChdCodecError("its sector data is longer than the hunk");
        std::vector<uint8_t> plain(frames * ChdFrameBytes);
        uint8_t *const sectors = plain.data();
        uint8_t *const subcode = sectors + frames * ChdSectorBytes;
        sectors_->Decompress(in + head, sectorBytes, sectors, frames * ChdSectorBytes);
        subcode_->Decompress(in + head + sectorBytes, size - head - sectorBytes, subcode, frames * ChdSubcodeBytes);
        Interleave(in, sectors, subcode, frames, out);
    }

    // Puts each frame's sector and subcode together again; a sector whose
    // sync pattern and error correction were left out gets them back (the
    // hunk's checksum covers them).
    static void Interleave(const uint8_t *flags, const uint8_t *sectors, const uint8_t *subcode, size_t frames,
                           uint8_t *out)
    {
        static constexpr uint8_t Sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        for (size_t f = 0; f < frames; ++f) {
            uint8_t *frame = out + f * ChdFrameBytes;
            std::memcpy(frame, sectors + f * ChdSectorBytes, ChdSectorBytes);
            std::memcpy(frame + ChdSectorBytes, subcode + f * ChdSubcodeBytes, ChdSubcodeBytes);
            if (flags && (flags[f / 8] & (1u << (f % 8)))) {
                std::memcpy(frame, Sync, sizeof Sync);
                WriteCdEcc(frame);
            }
        }
    }

private:
    std::unique_ptr<const TChdCodec> sectors_;
    std::unique_ptr<const TChdCodec> subcode_;
};

// CD frames whose sector data is FLAC (read as 16-bit stereo samples at
// 44.1 kHz, big-endian), its subcode deflate right after the FLAC frames.
class TCdFlac : public TChdCodec {
public:
    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        const size_t frames = WholeFrames(outSize);
        std::vector<uint8_t> plain(frames * ChdFrameBytes);
        uint8_t *const sectors = plain.data();
        uint8_t *const subcode = sectors + frames * ChdSectorBytes;
        const size_t used =
            DecodeChdFlac(in, size, ChdFlacBlockSize(frames * ChdSectorBytes), sectors, frames * ChdSectorBytes);
        TDeflate().Decompress(in + used, size - used, subcode, frames * ChdSubcodeBytes);
        TCdCodec::Interleave(nullptr, sectors, subcode, frames, out);
    }
};

// A hunk of 16-bit stereo samples as FLAC, after a byte that says the
// samples' byte order: L or B.
class TFlac : public TChdCodec {
public:
    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        if (size < 1 || (in[0] != 'L' && in[0] != 'B'))
            throw TChdCodecError("its FLAC data names no byte order");
        DecodeChdFlac(in + 1, size - 1, ChdFlacBlockSize(outSize), out, outSize, in[0] == 'B');
    }
};

// Each byte of the hunk a symbol of a Huffman code stored before them.
class THuffman : public TChdCodec {
public:
    void Decompress(const uint8_t *in, size_t size, uint8_t *out, size_t outSize) const override
    {
        TChdBitReader bits(in, size);
        TChdHuffman code(256, 16);
        if (!code.ImportHuffman(bits))
            throw TChdCodecError("its Huffman code is damaged");
        for (size_t i = 0; i < outSize; ++i)
            out[i] = static_cast<uint8_t>(code.Decode(bits));
        if (bits.Overrun())
            throw TChdCodecError("its Huffman data is damaged");
    }
};

}  // namespace

std::unique_ptr<const TChdCodec> MakeChdCodec(uint32_t tag, uint32_t hunkBytes)
{
    switch (tag) {
    case ChdTag("zlib"): return std::make_unique<TDeflate>();
    case ChdTag("lzma"): return std::make_unique<TLzma>(hunkBytes);
    case ChdTag("zstd"): return std::make_unique<TZstd>();
    case ChdTag("flac"): return std::make_unique<TFlac>();
    case ChdTag("huff"): return std::make_unique<THuffman>();
    case ChdTag("cdzl"): return std::make_unique<TCdCodec>(std::make_unique<TDeflate>(), std::make_unique<TDeflate>());
    case ChdTag("cdlz"):
        return std::make_unique<TCdCodec>(std::make_unique<TLzma>(hunkBytes / ChdFrameBytes * ChdSectorBytes),
                                          std::make_unique<TDeflate>());
    case ChdTag("cdzs"): return std::make_unique<TCdCodec>(std::make_unique<TZstd>(), std::make_unique<TZstd>());
    case ChdTag("cdfl"): return std::make_unique<TCdFlac>();
    default: return nullptr;
    }
}
