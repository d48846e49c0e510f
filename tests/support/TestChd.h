// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CHD images for the tests: made by chdman from an image or a cue sheet, and
// written here byte by byte where chdman never writes what a test needs (a
// map of copies that lead round in a loop).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Runs `chdman createcd` on the image or cue sheet with the codecs given
// ("cdlz,cdzl", "none"); throws when it fails.
void MakeChd(const std::filesystem::path &input, const std::filesystem::path &chd, const std::string &codecs);

// A hunk of a CHD written by WriteTestChd, as its map gives it.
struct TTestHunk {
    uint8_t Type;         // 0: compressed, 4: as it is, 5: a copy of hunk Copied
    uint32_t Copied = 0;  // of a copy
};

// A CHD of one MODE1 track of 8 frames a hunk, each hunk's frames filled
// with the byte of its number, its map compressed (as chdman writes maps)
// with the hunks given; those compressed by `compress`, named `codec`.
using TTestCompress = std::function<std::vector<uint8_t>(const std::vector<uint8_t> &hunk)>;
void WriteTestChd(const std::filesystem::path &chd, const std::vector<TTestHunk> &hunks,
                  const std::string &codec = "cdzl", const TTestCompress &compress = {});
