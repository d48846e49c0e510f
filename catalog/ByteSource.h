// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Bytes read at any offset: a file of a disc, whether the disc is a folder or
// a disc image. The catalog reads its records through this, so it never needs
// to know which kind of disc it came from.

#include <cstddef>
#include <cstdint>
#include <filesystem>

class TByteSource {
public:
    virtual ~TByteSource() = default;

    // The number of bytes, as it was when the source was opened.
    virtual uint64_t Size() const = 0;
    // Reads up to `size` bytes from `offset` on into buffer and returns how
    // many were read: fewer than asked only where the source ends (a file
    // that shrank ends early). Throws TFileError when the bytes cannot be
    // read (an I/O error, a disc that went away). Two threads may read at
    // once.
    virtual size_t ReadAt(uint64_t offset, void *buffer, size_t size) const = 0;
    // The file as messages name it.
    virtual const std::filesystem::path &Path() const = 0;

    TByteSource() = default;
    TByteSource(const TByteSource &) = delete;
    TByteSource &operator=(const TByteSource &) = delete;
};
