// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemorySource.h"

#include <algorithm>
#include <cstring>

// Serves positioned reads from a byte string it owns, cutting each read short at the end of the
// string.
TMemorySource::TMemorySource(std::string bytes, std::filesystem::path name)
    : bytes_(std::move(bytes)), name_(std::move(name))
{
}

size_t TMemorySource::ReadAt(uint64_t offset, void *buffer, size_t size) const
{
    if (offset >= bytes_.size())
        return 0;
    // The check above keeps this subtraction from wrapping; with 10 bytes held, 8 asked at offset
    // 6 give 4.
    const size_t read = std::min<uint64_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, read);
    return read;
}
