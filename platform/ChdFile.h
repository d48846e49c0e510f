// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CHD file of version 5 (the compressed hunks of data MAME's chdman
// writes), read in place: its header, its hunk map (compressed or not), its
// metadata, and its hunks, each decompressed when first read and kept in a
// small cache. No Qt.
//
// The file is outside input: every offset, length and count is checked
// against the file's size and fixed bounds before anything is read or
// allocated, a hunk's checksum is verified when it is decompressed, and a
// hunk that refers to another one may not lead round in a loop. A CHD that
// needs a parent CHD is refused.

#include "catalog/RegularFile.h"
#include "platform/ChdCodecs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// What the first 8 bytes of a CHD file are.
inline constexpr char ChdMagic[] = "MComprHD";

// True when the file begins as a CHD does. Throws TFileError when it cannot
// be read.
bool IsChdFile(const std::filesystem::path &file);

// A hunk larger than this is refused (chdman writes 19,584 bytes for a CD).
constexpr uint32_t MaxChdHunkBytes = 1024 * 1024;
// A metadata entry larger than this is not read (a track's is 100 bytes).
constexpr uint32_t MaxChdMetadataBytes = 64 * 1024;

// CRC-16/CCITT (polynomial 0x1021, starting at 0xFFFF), as a CHD checks its
// map and hunks with.
uint16_t ChdCrc16(const uint8_t *bytes, size_t size);

class TChdFile {
public:
    // Opens the file and reads its header and map. Throws TFileError (the
    // file cannot be read; Broken, naming it: not a CHD of version 5, or
    // damaged) or TDiscImageError (UnknownFormat: a CHD that needs its
    // parent, or compressed with a codec that is not read).
    explicit TChdFile(const std::filesystem::path &file);

    const std::filesystem::path &File() const { return file_.Path(); }
    uint32_t HunkBytes() const { return hunkBytes_; }
    uint32_t UnitBytes() const { return unitBytes_; }
    uint64_t LogicalBytes() const { return logicalBytes_; }
    uint32_t HunkCount() const { return static_cast<uint32_t>(map_.size()); }

    // The text of every metadata entry tagged `tag`, in the file's order
    // (at most 1,000 entries are followed). Throws TFileError (Broken) when
    // the chain of entries is damaged.
    std::vector<std::string> Metadata(uint32_t tag) const;

    // Hunk `hunk` decompressed (HunkBytes() bytes), from the cache or the
    // file, from any thread. Throws TFileError: Unreadable when the file
    // cannot be read, Broken naming `name` (the file being read from the
    // disc) when the hunk is damaged.
    std::shared_ptr<const std::vector<uint8_t>> Hunk(uint32_t hunk, const std::filesystem::path &name) const;

private:
    struct TMapEntry {
        uint64_t Offset;  // in the file; of a copy: the hunk copied
        uint32_t Length;  // of the compressed bytes
        uint16_t Crc;     // of the decompressed hunk
        uint8_t Type;     // a codec's slot (0 to 3), or how the hunk is kept otherwise
    };

    void ReadMap(uint64_t mapOffset);
    void ReadPlainMap(uint64_t mapOffset);
    void ReadHunk(uint32_t hunk, uint8_t *out, const std::filesystem::path &name) const;

    TRegularFileSource file_;
    uint32_t hunkBytes_ = 0;
    uint32_t unitBytes_ = 0;
    uint64_t logicalBytes_ = 0;
    uint64_t metaOffset_ = 0;
    bool compressed_ = false;
    std::array<uint32_t, 4> codecTags_{};
    std::array<std::unique_ptr<const TChdCodec>, 4> codecs_;
    std::vector<TMapEntry> map_;

    // The hunks read last, newest first: a movie read through the disc
    // reads on where it was.
    static constexpr size_t CachedHunks = 32;
    mutable std::mutex cacheLock_;
    mutable std::list<std::pair<uint32_t, std::shared_ptr<const std::vector<uint8_t>>>> cache_;
};
