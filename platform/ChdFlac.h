// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FLAC frames as a CHD stores them, without the stream's header: decoded
// through libFLAC as 16-bit stereo at 44.1 kHz. No Qt.

#include <cstddef>
#include <cstdint>

// The block size the frames of `bytes` bytes of samples were coded in: a
// quarter of them, halved down to at most 2048.
uint32_t ChdFlacBlockSize(size_t bytes);

// Decodes FLAC frames from `in` into exactly `outSize` bytes of samples,
// each big-endian (or little-endian), the two channels interleaved. Returns
// how many bytes of `in` the frames took (at most `size`). Throws
// TChdCodecError.
size_t DecodeChdFlac(const uint8_t *in, size_t size, uint32_t blockSize, uint8_t *out, size_t outSize,
                     bool bigEndian = true);
