// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CdEcc.h"

#include <array>

namespace {

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1, and the
// inverse of multiplying by (x + 1).
struct TGalois {
    std::array<uint8_t, 256> Times2{};
    std::array<uint8_t, 256> Over3{};

    constexpr TGalois()
    {
        for (unsigned i = 0; i < 256; ++i) {
            const unsigned doubled = (i << 1) ^ (i & 0x80 ? 0x11D : 0);
            Times2[i] = static_cast<uint8_t>(doubled);
            Over3[i ^ doubled] = static_cast<uint8_t>(i);
        }
    }
};
constexpr TGalois Galois;

// The parity of the 2064 bytes from the header on, seen as 2 × 1032 bytes
// (the two bytes of each 16-bit word apart) laid out in rows: `vectors`
// code words of `length` symbols, each symbol `step` bytes on from the one
// before (wrapping round), the words `spacing` apart. Each code word gets
// two parity symbols: at `out[v]` and `out[v + vectors]`.
void Parity(const uint8_t *data, unsigned vectors, unsigned length, unsigned spacing, unsigned step, uint8_t *out)
{
    const unsigned size = vectors * length;
    for (unsigned v = 0; v < vectors; ++v) {
        unsigned at = (v >> 1) * spacing + (v & 1);
        uint8_t weighted = 0, sum = 0;
        for (unsigned i = 0; i < length; ++i) {
            const uint8_t symbol = data[at];
            at += step;
            if (at >= size)
                at -= size;
            weighted = Galois.Times2[weighted ^ symbol];
            sum ^= symbol;
        }
        weighted = Galois.Over3[Galois.Times2[weighted] ^ sum];
        out[v] = weighted;
        out[v + vectors] = weighted ^ sum;
    }
}

}  // namespace

void WriteCdEcc(uint8_t *sector)
{
    constexpr unsigned HeaderAt = 12;
    // P: 86 columns of 24 words (of 43 × 24 = 1032 words, 2 bytes each);
    // Q: 52 diagonals of 43, over the P parity too.
    Parity(sector + HeaderAt, 86, 24, 2, 86, sector + CdEccPAt);
    Parity(sector + HeaderAt, 52, 43, 86, 88, sector + CdEccQAt);
}
