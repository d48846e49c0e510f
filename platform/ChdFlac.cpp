// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdFlac.h"

#include "platform/ChdFormat.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned SampleRate = 44100;
constexpr unsigned Channels = 2;
constexpr unsigned SampleBits = 16;

// "fLaC" and a STREAMINFO block, the only one, saying what the frames are:
// libFLAC decodes frames after it.
constexpr size_t HeaderBytes = 4 + 4 + 34;

std::array<uint8_t, HeaderBytes> StreamHeader(uint32_t blockSize)
{
    std::array<uint8_t, HeaderBytes> header{};
    std::memcpy(header.data(), "fLaC", 4);
    header[4] = 0x80;  // the last metadata block, of type 0: STREAMINFO
    header[7] = 34;    // its length
    uint8_t *info = header.data() + 8;
    // The smallest and largest block size get the same value, big-endian: 2048 is written as 08 00
    // 08 00. Each field has 16 bits, which the limit of 2048 in ChdFlacBlockSize keeps to.
    info[0] = info[2] = static_cast<uint8_t>(blockSize >> 8);
    info[1] = info[3] = static_cast<uint8_t>(blockSize);
    // Frame sizes unknown (0); then 20 bits of sample rate, 3 of channels
    // less one, 5 of bits per sample less one, 36 of samples (0: unknown),
    // and no MD5 signature.
    const uint64_t fields = uint64_t{SampleRate} << 44 | uint64_t{Channels - 1} << 41 | uint64_t{SampleBits - 1} << 36;
    // The fields go out big-endian into bytes 10 to 17 of the block, so they begin 0A C4 42 F0.
    // The 16 bytes of the signature after them stay 0.
    for (int i = 0; i < 8; ++i)
        info[10 + i] = static_cast<uint8_t>(fields >> (56 - 8 * i));
    return header;
}

struct TDecoding {
    std::array<uint8_t, HeaderBytes> Header;
    const uint8_t *In;
    size_t Size;
    uint64_t At = 0;  // in the header and the frames after it
    uint8_t *Out;
    size_t OutSize;
    bool BigEndian;
    size_t Written = 0;
    bool Failed = false;
};

// Shows libFLAC the made-up header and the caller's frames as one stream; a single call may take
// the end of the one and the start of the other.
FLAC__StreamDecoderReadStatus ReadBytes(const FLAC__StreamDecoder *, FLAC__byte buffer[], size_t *bytes, void *data)
{
    auto &d = *static_cast<TDecoding *>(data);
    size_t given = 0;
    while (given < *bytes) {
        if (d.At < HeaderBytes) {
            const size_t take = std::min<size_t>(*bytes - given, HeaderBytes - d.At);
            std::memcpy(buffer + given, d.Header.data() + d.At, take);
            given += take;
            d.At += take;
            continue;
        }
        const uint64_t from = d.At - HeaderBytes;
        // At moves only by what was copied, so `from` never passes Size and the subtraction cannot
        // wrap.
        const size_t take = std::min<size_t>(*bytes - given, d.Size - from);
        if (take == 0)
            break;
        std::memcpy(buffer + given, d.In + from, take);
        given += take;
        d.At += take;
    }
    *bytes = given;
    // When the input runs out part way, the bytes gathered are still handed over; the next call,
    // with nothing to give, ends the stream.
    return given == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// libFLAC takes its buffered, unused bytes off this position to find where decoding stands;
// DecodeChdFlac needs that to tell how much input the frames took.
FLAC__StreamDecoderTellStatus TellBytes(const FLAC__StreamDecoder *, FLAC__uint64 *at, void *data)
{
    *at = static_cast<TDecoding *>(data)->At;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderWriteStatus WriteSamples(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                            const FLAC__int32 *const channels[], void *data)
{
    auto &d = *static_cast<TDecoding *>(data);
    // A frame names its own format, which need not agree with the STREAMINFO block, so it is
    // checked before the samples are laid out as two channels of two bytes.
    if (frame->header.channels != Channels || frame->header.bits_per_sample != SampleBits) {
        d.Failed = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    constexpr size_t SampleBytes = Channels * SampleBits / 8;
    // A block longer than the room left is cut: with 400 bytes left, 100 sample pairs are kept.
    // Written therefore never passes OutSize.
    const size_t samples = std::min<size_t>(frame->header.blocksize, (d.OutSize - d.Written) / SampleBytes);
    for (size_t i = 0; i < samples; ++i)
        for (unsigned c = 0; c < Channels; ++c) {
            // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FF FE
            // big-endian or FE FF little-endian.
            const auto sample = static_cast<uint16_t>(channels[c][i]);
            const auto high = static_cast<uint8_t>(sample >> 8), low = static_cast<uint8_t>(sample);
            d.Out[d.Written++] = d.BigEndian ? high : low;
            d.Out[d.Written++] = d.BigEndian ? low : high;
        }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC reports lost sync or a bad checksum here and may then go on to a later frame; the flag
// is what ends the loop in DecodeChdFlac.
void NoteError(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus, void *data)
{
    static_cast<TDecoding *>(data)->Failed = true;
}

}  // namespace

uint32_t ChdFlacBlockSize(size_t bytes)
{
    // Four bytes are one stereo sample pair. Eight sectors of 2352 bytes make 4704 pairs, halved
    // to 2352 and then 1176.
    size_t block = bytes / 4;
    while (block > 2048)
        block /= 2;
    return static_cast<uint32_t>(block);
}

size_t DecodeChdFlac(const uint8_t *in, size_t size, uint32_t blockSize, uint8_t *out, size_t outSize, bool bigEndian)
{
    const std::unique_ptr<FLAC__StreamDecoder, void (*)(FLAC__StreamDecoder *)> decoder(FLAC__stream_decoder_new(),
                                                                                        FLAC__stream_decoder_delete);
    if (!decoder)
        throw TChdCodecError("libFLAC cannot start");
    TDecoding d{StreamHeader(blockSize), in, size, 0, out, outSize, bigEndian};
    if (FLAC__stream_decoder_init_stream(decoder.get(), ReadBytes, nullptr, TellBytes, nullptr, nullptr, WriteSamples,
                                         nullptr, NoteError, &d)
        != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        throw TChdCodecError("libFLAC cannot start");
    // Each step handles the metadata or one frame. The end state is tested as well because a step
    // at the end of the stream still succeeds, and truncated input would otherwise loop forever.
    while (d.Written < outSize && !d.Failed) {
        if (!FLAC__stream_decoder_process_single(decoder.get())
            || FLAC__stream_decoder_get_state(decoder.get()) == FLAC__STREAM_DECODER_END_OF_STREAM)
            break;
    }
    FLAC__uint64 end = 0;
    // Too few samples count as damage too. The position includes the 42 bytes of the made-up
    // header: an end of 5042 means that 5000 bytes of `in` were used.
    if (d.Failed || d.Written != outSize || !FLAC__stream_decoder_get_decode_position(decoder.get(), &end)
        || end < HeaderBytes || end - HeaderBytes > size)
        throw TChdCodecError("its FLAC data is damaged");
    return static_cast<size_t>(end - HeaderBytes);
}
