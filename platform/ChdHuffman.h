// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit stream and the Huffman codes of a CHD: bits read most significant
// first; codes assigned canonically from their lengths, which are stored
// run-length coded (the hunk map's types) or themselves Huffman-coded (the
// bytes of a hunk of the huff codec). No Qt.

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

// A Huffman code of `symbols` symbols, each at most `maxBits` (up to 16)
// bits long.
class TChdHuffman {
public:
    TChdHuffman(unsigned symbols, unsigned maxBits);

    // Reads the code's lengths, run-length coded, and builds the code. False
    // when they do not make a code.
    bool ImportRle(TChdBitReader &bits);
    // Reads the code's lengths, coded by a small Huffman code of their own
    // with runs, and builds the code.
    bool ImportHuffman(TChdBitReader &bits);
    // The next symbol; a damaged stream is marked so (Fail) and gives 0.
    unsigned Decode(TChdBitReader &bits) const;

private:
    // Assigns the codes of the lengths read and fills the lookup table.
    bool Build();

    unsigned maxBits_;
    std::vector<uint8_t> lengths_;
    // For every value of the next maxBits_ bits: the symbol and its length.
    std::vector<uint32_t> lookup_;
};
