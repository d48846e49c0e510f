// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChdFile.h"

#include "platform/ChdHuffman.h"
#include "platform/Disc.h"

#include <algorithm>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// The header of version 5, all fields big-endian.
constexpr size_t HeaderBytes = 124;
constexpr size_t CodecsAt = 16, LogicalBytesAt = 32, MapOffsetAt = 40, MetaOffsetAt = 48, HunkBytesAt = 56,
                 UnitBytesAt = 60, ParentSha1At = 104;

// How a hunk is kept, as the map says.
enum : uint8_t {
    CodecSlots = 4,    // 0 to 3: compressed by that codec of the header
    Uncompressed = 4,  // as it is
    SelfCopy = 5,      // the same as an earlier hunk
    ParentCopy = 6,    // taken from the parent CHD
    RepeatSmall = 7,   // the last type again, 2 + n times
    RepeatLarge = 8,   // ... 2 + 16 + n times
    SelfLast = 9,      // the same hunk as the last copy
    SelfNext = 10,     // the hunk after it
    ParentHere = 11,   // the parent's hunk at the same place
    ParentLast = 12,   // the parent's hunk as the last parent copy
    ParentNext = 13,   // the one after it
    Unwritten = 14,    // not in a map: a hunk of an uncompressed CHD never written, all zeros
};

// A CD of 100 minutes is 450,000 frames, as many hunks of one frame each
// (chdman makes hunks of 8).
constexpr uint64_t MaxHunks = 1024 * 1024;
constexpr uint32_t MinHunkBytes = 512;
constexpr size_t MaxMetadataEntries = 1000;
// Each type of the compressed map takes at least a bit; a repeat takes three
// symbols for at most this many hunks.
constexpr uint64_t MostRepeated = 2 + 16 + 255 * 16 + 15;

uint64_t BigEndian(const uint8_t *bytes, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = value << 8 | bytes[i];
    return value;
}

constexpr std::array<uint16_t, 256> CrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

std::string TagName(uint32_t tag)
{
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(tag >> shift);
        name += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return name;
}

}  // namespace

uint16_t ChdCrc16(const uint8_t *bytes, size_t size)
{
    static constexpr std::array<uint16_t, 256> table = CrcTable();
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i)
        crc = static_cast<uint16_t>(crc << 8 ^ table[(crc >> 8 ^ bytes[i]) & 0xFF]);
    return crc;
}

bool IsChdFile(const fs::path &file)
{
    const TRegularFileSource source(file);
    char magic[8];
    return source.ReadAt(0, magic, sizeof magic) == sizeof magic && std::memcmp(magic, ChdMagic, sizeof magic) == 0;
}

TChdFile::TChdFile(const fs::path &file) : file_(file)
{
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, File(), "the CHD " + detail);
    };
    uint8_t header[HeaderBytes];
    if (file_.ReadAt(0, header, sizeof header) != sizeof header || std::memcmp(header, ChdMagic, 8) != 0)
        broken("is shorter than its header");
    const uint64_t version = BigEndian(header + 12, 4);
    if (version != 5)
        throw TDiscImageError(TDiscImageError::UnknownFormat, File(),
                              "it is a CHD of version " + std::to_string(version) + "; only version 5 is read");
    if (BigEndian(header + 8, 4) != HeaderBytes)
        broken("has a header of the wrong length");
    logicalBytes_ = BigEndian(header + LogicalBytesAt, 8);
    const uint64_t mapOffset = BigEndian(header + MapOffsetAt, 8);
    metaOffset_ = BigEndian(header + MetaOffsetAt, 8);
    hunkBytes_ = static_cast<uint32_t>(BigEndian(header + HunkBytesAt, 4));
    unitBytes_ = static_cast<uint32_t>(BigEndian(header + UnitBytesAt, 4));
    if (hunkBytes_ < MinHunkBytes || hunkBytes_ > MaxChdHunkBytes)
        broken("has hunks of " + std::to_string(hunkBytes_) + " bytes (at most " + std::to_string(MaxChdHunkBytes)
               + " are read)");
    if (unitBytes_ == 0 || hunkBytes_ % unitBytes_ != 0)
        broken("has hunks that hold no whole number of its units");
    const uint64_t hunks = logicalBytes_ / hunkBytes_ + (logicalBytes_ % hunkBytes_ != 0);
    if (hunks > MaxHunks)
        broken("claims " + std::to_string(hunks) + " hunks (at most " + std::to_string(MaxHunks) + " are read)");
    if (mapOffset < HeaderBytes || mapOffset >= file_.Size())
        broken("has its hunk map outside the file");
    if (std::any_of(header + ParentSha1At, header + ParentSha1At + 20, [](uint8_t b) { return b != 0; }))
        throw TDiscImageError(TDiscImageError::UnknownFormat, File(),
                              "it is a CHD that holds only its differences from a parent CHD, which is not read");

    for (size_t slot = 0; slot < CodecSlots; ++slot) {
        codecTags_[slot] = static_cast<uint32_t>(BigEndian(header + CodecsAt + 4 * slot, 4));
        if (codecTags_[slot] == 0)
            continue;
        // A codec that is not read matters only if a hunk uses it.
        codecs_[slot] = MakeChdCodec(codecTags_[slot], hunkBytes_);
    }
    compressed_ = codecTags_[0] != 0;
    map_.resize(static_cast<size_t>(hunks));
    if (compressed_)
        ReadMap(mapOffset);
    else
        ReadPlainMap(mapOffset);
}

void TChdFile::ReadPlainMap(uint64_t mapOffset)
{
    // One 32-bit entry a hunk: where it lies, in hunks from the file's
    // start; 0 for a hunk never written, all zeros.
    const uint64_t bytes = uint64_t{map_.size()} * 4;
    if (bytes > file_.Size() - mapOffset)
        throw TFileError(TFileError::Broken, File(), "the CHD's hunk map goes past the end of the file");
    std::vector<uint8_t> raw(bytes);
    if (file_.ReadAt(mapOffset, raw.data(), raw.size()) != raw.size())
        throw TFileError(TFileError::Broken, File(), "the CHD's hunk map cannot be read whole");
    for (size_t hunk = 0; hunk < map_.size(); ++hunk) {
        const uint64_t offset = BigEndian(raw.data() + 4 * hunk, 4) * hunkBytes_;
        if (offset != 0 && (offset > file_.Size() || hunkBytes_ > file_.Size() - offset))
            throw TFileError(TFileError::Broken, File(),
                             "hunk " + std::to_string(hunk) + " of the CHD lies past the end of the file");
        map_[hunk] = {offset, hunkBytes_, 0, offset == 0 ? Unwritten : Uncompressed};
    }
}

void TChdFile::ReadMap(uint64_t mapOffset)
{
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, File(), "the CHD's hunk map " + detail);
    };
    uint8_t head[16];
    if (file_.ReadAt(mapOffset, head, sizeof head) != sizeof head)
        broken("goes past the end of the file");
    const uint64_t length = BigEndian(head, 4);
    uint64_t offset = BigEndian(head + 4, 6);  // of the first compressed hunk
    const uint16_t mapCrc = static_cast<uint16_t>(BigEndian(head + 10, 2));
    const unsigned lengthBits = head[12], selfBits = head[13], parentBits = head[14];
    if (length > file_.Size() - mapOffset - sizeof head)
        broken("goes past the end of the file");
    if (lengthBits > 32 || selfBits > 32 || parentBits > 32)
        broken("has fields wider than 32 bits");
    if (map_.size() > (length * 8 + 1) * MostRepeated)
        broken("is too short for the hunks the header claims");
    // A hunk's type takes at most 8 bits, its place at most 48 more; the
    // code of the types at most 24 bytes.
    if (length > uint64_t{map_.size()} * 7 + 64)
        broken("is longer than the hunks the header claims need");
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file_.ReadAt(mapOffset + sizeof head, bytes.data(), bytes.size()) != bytes.size())
        broken("cannot be read whole");

    TChdBitReader bits(bytes.data(), bytes.size());
    TChdHuffman types(16, 8);
    if (!types.ImportRle(bits))
        broken("has a damaged code for its types");
    uint8_t last = 0;
    uint64_t repeat = 0;
    for (TMapEntry &entry : map_) {
        if (repeat > 0) {
            entry.Type = last;
            --repeat;
            continue;
        }
        const unsigned type = types.Decode(bits);
        if (type == RepeatSmall) {
            repeat = 2 + types.Decode(bits);
        } else if (type == RepeatLarge) {
            repeat = 2 + 16 + (types.Decode(bits) << 4);
            repeat += types.Decode(bits);
        } else {
            last = static_cast<uint8_t>(type);
        }
        entry.Type = last;
        if (bits.Overrun())
            broken("ends before its types");
    }

    // Then each hunk's place, and the checksum over the map as it would be
    // written out whole: a byte of type, 3 of length, 6 of offset and 2 of
    // checksum each.
    std::vector<uint8_t> written(map_.size() * 12);
    uint64_t lastSelf = 0, lastParent = 0;
    for (size_t hunk = 0; hunk < map_.size(); ++hunk) {
        TMapEntry &entry = map_[hunk];
        entry.Length = 0;
        entry.Crc = 0;
        switch (entry.Type) {
        case 0:
        case 1:
        case 2:
        case 3:
            entry.Offset = offset;
            entry.Length = bits.Read(lengthBits);
            entry.Crc = static_cast<uint16_t>(bits.Read(16));
            if (codecTags_[entry.Type] == 0)
                broken("names codec slot " + std::to_string(entry.Type) + ", which the header leaves empty");
            if (!codecs_[entry.Type])
                throw TDiscImageError(TDiscImageError::UnknownFormat, File(),
                                      "it is a CHD compressed with the codec \"" + TagName(codecTags_[entry.Type])
                                          + "\", which is not read");
            offset += entry.Length;
            break;
        case Uncompressed:
            entry.Offset = offset;
            entry.Length = hunkBytes_;
            entry.Crc = static_cast<uint16_t>(bits.Read(16));
            offset += entry.Length;
            break;
        case SelfCopy: entry.Offset = lastSelf = bits.Read(selfBits); break;
        case ParentCopy: entry.Offset = lastParent = bits.Read(parentBits); break;
        case SelfNext: ++lastSelf; [[fallthrough]];
        case SelfLast:
            entry.Type = SelfCopy;
            entry.Offset = lastSelf;
            break;
        case ParentHere:
            entry.Type = ParentCopy;
            entry.Offset = lastParent = uint64_t{hunk} * hunkBytes_ / unitBytes_;
            break;
        case ParentNext: lastParent += hunkBytes_ / unitBytes_; [[fallthrough]];
        case ParentLast:
            entry.Type = ParentCopy;
            entry.Offset = lastParent;
            break;
        default: broken("has a hunk of unknown type " + std::to_string(entry.Type));
        }
        uint8_t *out = written.data() + hunk * 12;
        out[0] = entry.Type;
        for (int i = 0; i < 3; ++i)
            out[1 + i] = static_cast<uint8_t>(entry.Length >> (16 - 8 * i));
        for (int i = 0; i < 6; ++i)
            out[4 + i] = static_cast<uint8_t>(entry.Offset >> (40 - 8 * i));
        out[10] = static_cast<uint8_t>(entry.Crc >> 8);
        out[11] = static_cast<uint8_t>(entry.Crc);
        if (entry.Type < SelfCopy && (entry.Offset > file_.Size() || entry.Length > file_.Size() - entry.Offset))
            broken("places hunk " + std::to_string(hunk) + " past the end of the file");
        if (entry.Type < Uncompressed && entry.Length > hunkBytes_)
            broken("gives hunk " + std::to_string(hunk) + " more compressed bytes than the hunk holds");
    }
    if (bits.Overrun())
        broken("ends before its hunks' places");
    if (ChdCrc16(written.data(), written.size()) != mapCrc)
        broken("does not match its checksum");

    // A copy of another hunk becomes that hunk's entry; copies of copies
    // are followed a bounded number of steps, so none leads round in a loop.
    for (size_t hunk = 0; hunk < map_.size(); ++hunk) {
        TMapEntry &entry = map_[hunk];
        if (entry.Type == ParentCopy)
            throw TDiscImageError(TDiscImageError::UnknownFormat, File(),
                                  "it is a CHD that takes hunks from a parent CHD, which is not read");
        for (int step = 0; entry.Type == SelfCopy; ++step) {
            if (entry.Offset >= map_.size() || entry.Offset == hunk || step > 16)
                broken("makes hunk " + std::to_string(hunk) + " a copy of no hunk it holds");
            entry = map_[static_cast<size_t>(entry.Offset)];
        }
    }
}

std::vector<std::string> TChdFile::Metadata(uint32_t tag) const
{
    std::vector<std::string> texts;
    uint64_t at = metaOffset_;
    for (size_t count = 0; at != 0; ++count) {
        uint8_t head[16];
        if (count >= MaxMetadataEntries || file_.ReadAt(at, head, sizeof head) != sizeof head)
            throw TFileError(TFileError::Broken, File(), "the CHD's metadata is damaged");
        const uint32_t entryTag = static_cast<uint32_t>(BigEndian(head, 4));
        const uint64_t length = BigEndian(head + 5, 3);
        if (entryTag == tag) {
            if (length > MaxChdMetadataBytes || length > file_.Size() - at - sizeof head)
                throw TFileError(TFileError::Broken, File(), "the CHD's metadata goes past the end of the file");
            std::string text(static_cast<size_t>(length), '\0');
            if (file_.ReadAt(at + sizeof head, text.data(), text.size()) != text.size())
                throw TFileError(TFileError::Broken, File(), "the CHD's metadata cannot be read");
            texts.push_back(text.c_str());  // the text ends in a NUL
        }
        at = BigEndian(head + 8, 8);
    }
    return texts;
}

void TChdFile::ReadHunk(uint32_t hunk, uint8_t *out, const fs::path &name) const
{
    const TMapEntry &entry = map_[hunk];
    const auto damaged = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, name,
                         "hunk " + std::to_string(hunk) + " of the CHD " + File().string() + " " + detail);
    };
    if (entry.Type == Unwritten) {
        std::fill(out, out + hunkBytes_, 0);
        return;
    }
    if (entry.Type == Uncompressed) {
        if (file_.ReadAt(entry.Offset, out, hunkBytes_) != hunkBytes_)
            damaged("lies past the end of the file");
    } else {
        std::vector<uint8_t> packed(entry.Length);
        if (file_.ReadAt(entry.Offset, packed.data(), packed.size()) != packed.size())
            damaged("lies past the end of the file");
        try {
            codecs_[entry.Type]->Decompress(packed.data(), packed.size(), out, hunkBytes_);
        } catch (const TChdCodecError &error) {
            damaged("(" + TagName(codecTags_[entry.Type]) + ") cannot be decompressed: " + error.what());
        }
    }
    // Hunks of a map without checksums (an uncompressed CHD's) are taken as
    // they are.
    if (compressed_ && ChdCrc16(out, hunkBytes_) != entry.Crc)
        damaged("does not match its checksum");
}

std::shared_ptr<const std::vector<uint8_t>> TChdFile::Hunk(uint32_t hunk, const fs::path &name) const
{
    if (hunk >= map_.size())
        throw TFileError(TFileError::Broken, name,
                         "its data lies past the end of the CHD " + File().string() + " (" + std::to_string(map_.size())
                             + " hunks)");
    {
        const std::lock_guard lock(cacheLock_);
        const auto found = std::ranges::find(cache_, hunk, &decltype(cache_)::value_type::first);
        if (found != cache_.end()) {
            cache_.splice(cache_.begin(), cache_, found);
            return found->second;
        }
    }
    // Decompressed without the lock, so threads reading other hunks do not
    // wait; two threads after the same hunk both decompress it.
    auto bytes = std::make_shared<std::vector<uint8_t>>(hunkBytes_);
    ReadHunk(hunk, bytes->data(), name);
    const std::lock_guard lock(cacheLock_);
    if (std::ranges::find(cache_, hunk, &decltype(cache_)::value_type::first) == cache_.end()) {
        cache_.emplace_front(hunk, bytes);
        if (cache_.size() > CachedHunks)
            cache_.pop_back();
    }
    return bytes;
}
