// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit stream and the Huffman code a CHD's compressed hunk map is written
// in: bits read most significant first, a code of up to 16 symbols whose
// lengths are stored run-length coded, codes assigned canonically. No Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads bits from a run of bytes, the most significant bit of each byte
// first. Bits past the end read as 0 and are counted as overrun.
class TChdBitReader {
public:
    TChdBitReader(const uint8_t *bytes, size_t size) : bytes_(bytes), size_(size) {}

    // The next `count` bits (0 to 32) as a number.
    uint32_t Read(unsigned count);
    // The next `count` bits without taking them.
    uint32_t Peek(unsigned count) const;
    void Skip(unsigned count) { at_ += count; }
    // Marks the stream as damaged: from now on it counts as overrun.
    void Fail() { at_ = uint64_t{size_} * 8 + 1; }
    // True when more bits were taken than the bytes hold.
    bool Overrun() const { return at_ > uint64_t{size_} * 8; }

private:
    const uint8_t *bytes_;
    size_t size_;
    uint64_t at_ = 0;  // in bits
};

// A Huffman code of at most 16 symbols, each at most 8 bits long, as the
// map's compression types are written.
class TChdHuffman {
public:
    static constexpr unsigned Symbols = 16;
    static constexpr unsigned MaxBits = 8;

    // Reads the code's lengths (run-length coded) and builds the code.
    // False when they do not make a code.
    bool ImportRle(TChdBitReader &bits);
    // The next symbol.
    unsigned Decode(TChdBitReader &bits) const;

private:
    std::array<uint8_t, Symbols> lengths_{};
    // For every value of the next MaxBits bits: the symbol and its length.
    std::array<uint16_t, 1u << MaxBits> lookup_{};
};
