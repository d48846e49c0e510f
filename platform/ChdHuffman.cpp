// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdHuffman.h"

uint32_t TChdBitReader::Peek(unsigned count) const
{
    uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        const uint64_t bit = at_ + i;
        const uint8_t byte = bit / 8 < size_ ? bytes_[bit / 8] : 0;
        value = value << 1 | ((byte >> (7 - bit % 8)) & 1u);
    }
    return value;
}

uint32_t TChdBitReader::Read(unsigned count)
{
    const uint32_t value = Peek(count);
    at_ += count;
    return value;
}

bool TChdHuffman::ImportRle(TChdBitReader &bits)
{
    // Lengths of up to 8 bits are stored in 4 bits each; a 1 escapes: a
    // further 1 is the length 1 itself, anything else a length repeated
    // (count + 3) times.
    constexpr unsigned FieldBits = 4;
    unsigned symbol = 0;
    while (symbol < Symbols) {
        unsigned length = bits.Read(FieldBits);
        unsigned repeat = 1;
        if (length == 1) {
            length = bits.Read(FieldBits);
            if (length != 1)
                repeat = bits.Read(FieldBits) + 3;
        }
        if (length > MaxBits || repeat > Symbols - symbol)
            return false;
        for (; repeat > 0; --repeat)
            lengths_[symbol++] = static_cast<uint8_t>(length);
    }
    if (bits.Overrun())
        return false;

    // Canonical codes: the longest codes take the lowest values, each
    // length's codes following on from the longer ones' halved.
    std::array<uint32_t, MaxBits + 1> first{};
    for (uint8_t length : lengths_)
        if (length > 0)
            ++first[length];
    uint32_t start = 0;
    for (unsigned length = MaxBits; length >= 1; --length) {
        const uint32_t count = first[length];
        const uint32_t next = (start + count) >> 1;
        if (length != 1 && next * 2 != start + count)
            return false;
        first[length] = start;
        start = next;
    }
    lookup_.fill(0xFFFF);
    for (unsigned s = 0; s < Symbols; ++s) {
        const unsigned length = lengths_[s];
        if (length == 0)
            continue;
        const uint32_t code = first[length]++;
        if (code >= 1u << length)
            return false;
        const unsigned shift = MaxBits - length;
        for (uint32_t low = 0; low < 1u << shift; ++low)
            lookup_[code << shift | low] = static_cast<uint16_t>(s << 4 | length);
    }
    return true;
}

unsigned TChdHuffman::Decode(TChdBitReader &bits) const
{
    const uint16_t entry = lookup_[bits.Peek(MaxBits)];
    if (entry == 0xFFFF) {
        // No code begins with these bits: the stream is damaged.
        bits.Fail();
        return 0;
    }
    bits.Skip(entry & 0xF);
    return entry >> 4;
}
