// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error correction of a raw Mode 1 CD sector (ECMA-130, annex A): the
// P and Q parity bytes, Reed-Solomon codes over GF(2^8) of the header, the
// user data and the EDC. No Qt.

#include <cstdint>

// Where the parity lies in a 2352-byte sector: P (172 bytes), then Q (104).
constexpr uint32_t CdEccPAt = 2076, CdEccQAt = 2248, CdEccEnd = 2352;

// Writes the P and Q parity of the sector from its bytes 12 to 2075.
void WriteCdEcc(uint8_t *sector);
