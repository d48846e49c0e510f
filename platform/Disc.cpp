// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Disc.h"

#include "catalog/Cp932.h"

#include <algorithm>

namespace fs = std::filesystem;

// Makes the texts that name a disc's files in messages, turning CP932 names into UTF-8, and reads
// a byte source into memory, whole or only its start. Both reads size their buffer from the
// source's Size, then cut it to the count ReadAt returns.
TDiscImageError::TDiscImageError(TProblem problem, const fs::path &path, const std::string &detail, int line)
    : std::runtime_error("Cannot read the disc image " + path.string() + ": " + detail), Problem(problem), Path(path),
      Line(line)
{
}

std::string DiscFileName(TDiscFolder folder, const std::string &name)
{
    return std::string(DiscFolderName(folder)) + "/" + DiscPathText(name);
}

std::string DiscPathText(const std::string &name)
{
    // Converted first: the second byte of a double-byte character may be 0x5C.
    std::string shown = Cp932ToUtf8(name);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

std::vector<uint8_t> ReadWholeSource(const TByteSource &source, uint64_t maxBytes)
{
    const uint64_t size = source.Size();
    // Comes before the allocation, so an oversized source costs no memory; one of exactly maxBytes
    // still passes.
    if (size > maxBytes)
        throw TFileError(TFileError::TooLarge, source.Path(), TFileKind::Regular, 0, maxBytes);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    bytes.resize(source.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

std::vector<uint8_t> ReadSourceStart(const TByteSource &source, size_t size)
{
    // Compared in 64 bits before narrowing: asking 2048 bytes of a 100-byte source allocates 100.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(size, source.Size())));
    bytes.resize(source.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}
