// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdHuffman.h"

namespace {

// A lookup entry no code reaches.
constexpr uint32_t NoCode = 0xFFFFFFFF;

}  // namespace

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

TChdHuffman::TChdHuffman(unsigned symbols, unsigned maxBits)
    : maxBits_(maxBits), lengths_(symbols), lookup_(size_t{1} << maxBits, NoCode)
{
}

bool TChdHuffman::ImportRle(TChdBitReader &bits)
{
    // Each length in a field wide enough for maxBits; a 1 escapes: a
    // further 1 is the length 1 itself, anything else a length repeated
    // (count + 3) times.
    const unsigned fieldBits = maxBits_ >= 16 ? 5 : maxBits_ >= 8 ? 4 : 3;
    size_t symbol = 0;
    while (symbol < lengths_.size()) {
        unsigned length = bits.Read(fieldBits);
        size_t repeat = 1;
        if (length == 1) {
            length = bits.Read(fieldBits);
            if (length != 1)
                repeat = bits.Read(fieldBits) + 3;
        }
        if (repeat > lengths_.size() - symbol)
            return false;
        for (; repeat > 0; --repeat)
            lengths_[symbol++] = static_cast<uint8_t>(length);
    }
    return !bits.Overrun() && Build();
}

bool TChdHuffman::ImportHuffman(TChdBitReader &bits)
{
    // The small code: 24 symbols (a length plus one, or 0 for a run) of at
    // most 6 bits; its first length, then from the first given one on
    // lengths of 3 bits, 7 ending them.
    TChdHuffman small(24, 6);
    small.lengths_[0] = static_cast<uint8_t>(bits.Read(3));
    const unsigned start = bits.Read(3) + 1;
    unsigned count = 0;
    for (unsigned i = 1; i < small.lengths_.size(); ++i) {
        if (i < start || count == 7) {
            small.lengths_[i] = 0;
        } else {
            count = bits.Read(3);
            small.lengths_[i] = static_cast<uint8_t>(count == 7 ? 0 : count);
        }
    }
    if (bits.Overrun() || !small.Build())
        return false;

    // A run's count: 2 to 8 in 3 bits, beyond in as many bits as the
    // symbols but 9 need.
    unsigned runBits = 0;
    for (size_t rest = lengths_.size() - 9; rest != 0; rest >>= 1)
        ++runBits;
    uint8_t last = 0;
    for (size_t symbol = 0; symbol < lengths_.size();) {
        const unsigned value = small.Decode(bits);
        if (bits.Overrun())
            return false;
        if (value != 0) {
            lengths_[symbol++] = last = static_cast<uint8_t>(value - 1);
            continue;
        }
        size_t run = bits.Read(3) + 2;
        if (run == 7 + 2)
            run += bits.Read(runBits);
        for (; run != 0 && symbol < lengths_.size(); --run)
            lengths_[symbol++] = last;
    }
    return !bits.Overrun() && Build();
}

bool TChdHuffman::Build()
{
    // Canonical codes: the longest codes take the lowest values, each
    // length's codes following on from the longer ones' halved.
    std::vector<uint32_t> first(maxBits_ + 1, 0);
    for (uint8_t length : lengths_) {
        if (length > maxBits_)
            return false;
        if (length > 0)
            ++first[length];
    }
    uint32_t start = 0;
    for (unsigned length = maxBits_; length >= 1; --length) {
        const uint32_t count = first[length];
        const uint32_t next = (start + count) >> 1;
        if (length != 1 && next * 2 != start + count)
            return false;
        first[length] = start;
        start = next;
    }
    for (size_t s = 0; s < lengths_.size(); ++s) {
        const unsigned length = lengths_[s];
        if (length == 0)
            continue;
        const uint32_t code = first[length]++;
        if (code >= 1u << length)
            return false;
        const unsigned shift = maxBits_ - length;
        for (uint32_t low = 0; low < 1u << shift; ++low)
            lookup_[code << shift | low] = static_cast<uint32_t>(s << 5 | length);
    }
    return true;
}

unsigned TChdHuffman::Decode(TChdBitReader &bits) const
{
    const uint32_t entry = lookup_[bits.Peek(maxBits_)];
    if (entry == NoCode) {
        bits.Fail();
        return 0;
    }
    bits.Skip(entry & 0x1F);
    return entry >> 5;
}
