// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parts of the CHD reader share: the names of codecs and metadata,
// a CD frame as a CHD keeps it, and the error a codec throws. No Qt.

#include <cstdint>
#include <stdexcept>

// The four-character code a CHD names a codec or a kind of metadata by, as a
// big-endian number.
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
