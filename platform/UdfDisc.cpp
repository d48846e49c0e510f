// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UdfDisc.h"

#include "catalog/Cp932.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace fs = std::filesystem;

// A stretch of a file: blocks of the partition that hold its bytes, or
// bytes that read as zeros (allocated or not, but never written).
struct TUdfExtent {
    // Counted from the start of the partition, so a reader must add the partition's first sector.
    // Not used when Recorded is false.
    uint64_t Block = 0;
    uint64_t Bytes = 0;
    bool Recorded = true;
};

// A file entry: a file or a folder of the image.
struct TUdfDisc::TNode {
    // A folder's path ends in a slash because the names below it are appended directly; a file's
    // does not.
    std::string Path;  // "/" or "/bmp/SUB/", for messages
    // Also the folder's identity: its listing is kept under this number, and Above is compared by
    // it.
    uint32_t Block = 0;
    TFileKind Kind = TFileKind::Other;
    uint64_t Size = 0;
    // In file order, each following on from the one before. Together they may hold more than Size,
    // never less; they stay empty when the bytes are embedded.
    std::vector<TUdfExtent> Extents;
    bool Embedded = false;  // the bytes lie in the entry itself
    std::vector<uint8_t> Data;
    // Filled in by Child, and empty for the root.
    std::vector<uint32_t> Above;  // the entry blocks of the folders above it
};

// One name of a folder.
struct TUdfDisc::TEntry {
    std::string Shown;  // in UTF-8, as recorded and as paths show it
    // Falls back to the UTF-8 form when the name has no CP932 one, so the entry is still listed.
    std::string Key;    // as catalog names are compared with it: in CP932 where it converts
    bool Folder = false;
    uint32_t Block = 0;  // of its file entry
};

namespace {

// A block and a volume sector have the same size, so a block number becomes a sector by adding the
// partition's start alone. The constructor refuses volumes with other block sizes.
constexpr uint64_t BlockBytes = VolumeSectorBytes;
// ECMA-167 descriptor tags, and where the fields read lie.
enum : uint16_t {
    AnchorTag = 2,
    PartitionTag = 5,
    LogicalVolumeTag = 6,
    TerminatorTag = 8,
    FileSetTag = 256,
    FileIdentifierTag = 257,
    ExtentsTag = 258,
    FileEntryTag = 261,
    ExtendedFileEntryTag = 266,
};
constexpr uint64_t AnchorSector = 256;
// A volume descriptor sequence is a few sectors; a file's extents a few
// blocks of descriptors.
constexpr uint64_t MaxSequenceSectors = 64;
// Bounds the chain of extent blocks, so one that leads back to itself still ends.
constexpr size_t MaxExtentBlocks = 256;
constexpr size_t MaxExtents = 65536;

// Reads a little-endian number of up to eight bytes, starting from the highest: 10 02 gives 0x02,
// then 0x0210. The caller makes sure the bytes are there.
uint64_t Little(const uint8_t *at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = bytes; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

// The tag is the one wanted, its checksum holds, and it says it lies where
// it was read.
bool TagHolds(const uint8_t *tag, uint16_t identifier, uint64_t location)
{
    uint8_t sum = 0;
    // Byte 4 holds the checksum itself, so it is left out of the sum, which is kept modulo 256.
    for (size_t i = 0; i < 16; ++i)
        if (i != 4)
            sum = static_cast<uint8_t>(sum + tag[i]);
    // The location is a disc sector for volume descriptors, but a block of the partition for the
    // file set, file entries and blocks of extents. Callers must pass the matching kind.
    return Little(tag, 2) == identifier && sum == tag[4] && Little(tag + 12, 4) == location;
}

// Writes one code point as one to four bytes: 0xE9 becomes C3 A9. Surrogates are not filtered
// here; NameOf has to pair or refuse them first.
void AppendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A name in OSTA compressed Unicode: 8 (one byte a character) or 16 (UTF-16,
// big-endian) first. Empty when it is neither, or holds an unpaired
// surrogate or a zero.
std::optional<std::string> NameOf(const uint8_t *bytes, size_t size)
{
    // A single byte would be the encoding mark with no character after it.
    if (size < 2)
        return std::nullopt;
    std::string name;
    if (bytes[0] == 8) {
        // Each byte is a code point up to 0xFF, so those from 0x80 on take two bytes in UTF-8.
        for (size_t i = 1; i < size; ++i)
            AppendUtf8(name, bytes[i]);
    } else if (bytes[0] == 16 && size % 2 == 1) {
        // The odd size leaves whole pairs after the first byte, so the second byte of a unit is
        // always there.
        for (size_t i = 1; i < size; i += 2) {
            uint32_t unit = static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
            // A high surrogate needs a whole unit after it; at the end of the name it falls
            // through to the refusal below. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) {
                const uint32_t low = static_cast<uint32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
                if (low < 0xDC00 || low >= 0xE000)
                    return std::nullopt;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                // Skips the low half, which the loop would otherwise meet alone and refuse.
                i += 2;
            } else if (unit >= 0xD800 && unit < 0xE000) {
                return std::nullopt;
            }
            AppendUtf8(name, unit);
        }
    } else {
        return std::nullopt;
    }
    // A zero would cut the name short wherever it is handled as a C string.
    if (name.find('\0') != std::string::npos)
        return std::nullopt;
    return name;
}

TFileKind KindOfFileType(uint8_t type)
{
    switch (type) {
    case 4: return TFileKind::Folder;
    case 5: return TFileKind::Regular;
    case 6: return TFileKind::BlockDevice;
    case 7: return TFileKind::CharacterDevice;
    case 9: return TFileKind::Fifo;
    case 10: return TFileKind::Socket;
    default: return TFileKind::Other;  // a symbolic link among them: never followed
    }
}

}  // namespace

// Walks the recognition sequence one sector at a time, with the identifier in bytes 1 to 5 of
// each. The scan stops at the image's end or after 64 sectors, so a short image gives false
// instead of a read error.
bool HoldsUdfVolume(const TSectorSource &source)
{
    const uint64_t start = source.VolumeStart() + 16;
    uint8_t sector[VolumeSectorBytes];
    for (uint64_t at = start; at < start + MaxSequenceSectors && at < source.SectorCount(); ++at) {
        source.Read(at * VolumeSectorBytes, sector, sizeof sector, source.File());
        const std::string_view identifier(reinterpret_cast<const char *>(sector) + 1, 5);
        if (identifier == "NSR02" || identifier == "NSR03")
            return true;
        // These two may stand before the UDF mark. Anything else, an ISO 9660 "CD001" or a blank
        // sector among them, ends the search.
        if (identifier != "BEA01" && identifier != "BOOT2")
            return false;
    }
    return false;
}

// Follows the chain from anchor to volume descriptors, partition, file set and root folder. Each
// step needs a number found in the one before, and a break in the chain throws, so a constructed
// object has a checked partition and a root.
TUdfDisc::TUdfDisc(const fs::path &location, std::shared_ptr<const TSectorSource> source)
    : TImageTree(location), sectors_(std::move(source))
{
    struct stat info {};
    // The file's device and inode are remembered so that CheckPresent can later tell the same file
    // from another put in its place.
    if (::stat(sectors_->File().c_str(), &info) != 0)
        throw TFileError(TFileError::Missing, sectors_->File(), TFileKind::Missing, errno);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its UDF volume " + detail);
    };
    uint8_t sector[VolumeSectorBytes];
    // Takes sectors of the disc, not blocks of the partition, and every call overwrites the one
    // shared buffer.
    const auto read = [&](uint64_t at) {
        if (at >= sectors_->SectorCount())
            broken("points past the end of the image (sector " + std::to_string(at) + ")");
        sectors_->Read(at * VolumeSectorBytes, sector, sizeof sector, location_);
    };
    // The anchor lies at sector 256, or at the last sector, or 256 before it
    // (ECMA-167 3/8.4.2.1): a volume smaller than 257 sectors has it last.
    const uint64_t start = sectors_->VolumeStart(), count = sectors_->SectorCount();
    std::optional<uint64_t> anchor;
    // In a small image the subtractions wrap to huge numbers, which the test against count drops.
    // Once an anchor is found nothing more is read, so the buffer still holds it for the lines
    // below.
    for (const uint64_t at : {start + AnchorSector, count - 1, count - 1 - AnchorSector})
        if (!anchor && at >= start && at < count) {
            read(at);
            if (TagHolds(sector, AnchorTag, at))
                anchor = at;
        }
    if (!anchor)
        broken("has no anchor at sector " + std::to_string(start + AnchorSector) + " nor at its end");
    const uint64_t sequence = Little(sector + 20, 4);
    // The length is in bytes: 32768 gives 16 sectors. The cap keeps a false length from making the
    // loop run through the image.
    const uint64_t sequenceSectors = std::min(Little(sector + 16, 4) / VolumeSectorBytes, MaxSequenceSectors);

    std::optional<uint64_t> partitionNumber, fileSet;
    struct TPartition {
        uint64_t Number, Start, Blocks;
    };
    std::vector<TPartition> partitions;
    for (uint64_t at = sequence; at < sequence + sequenceSectors; ++at) {
        read(at);
        const uint64_t tag = Little(sector, 2);
        if (tag == TerminatorTag)
            break;
        // The tag is compared with its own identifier, so what this really tests is the checksum
        // and the location. Descriptors of kinds not handled below must pass too, and are then
        // ignored.
        if (!TagHolds(sector, static_cast<uint16_t>(tag), at))
            broken("holds a damaged volume descriptor at sector " + std::to_string(at));
        if (tag == PartitionTag) {
            // Collected rather than matched at once, since the logical volume that names the
            // wanted partition may come later in the sequence.
            partitions.push_back({Little(sector + 22, 2), Little(sector + 188, 4), Little(sector + 192, 4)});
        } else if (tag == LogicalVolumeTag) {
            if (Little(sector + 212, 4) != BlockBytes)
                throw TDiscImageError(TDiscImageError::UnsupportedMode, location_,
                                      "its UDF volume has blocks of " + std::to_string(Little(sector + 212, 4))
                                          + " bytes; only 2048 are read");
            // A block within the partition, whose start may not be known yet; it is checked and
            // read after the loop.
            fileSet = Little(sector + 252, 4);
            const uint64_t maps = Little(sector + 268, 4);
            const uint8_t *map = sector + 440;
            // The single map must be of type 1, which is 6 bytes long and names a physical
            // partition by number.
            if (maps != 1 || map[0] != 1 || map[1] != 6)
                throw TDiscImageError(TDiscImageError::UnsupportedMode, location_,
                                      "its UDF volume has " + std::to_string(maps) + " partition maps or one of type "
                                          + std::to_string(map[0])
                                          + " (virtual, sparable or metadata); only one physical partition is read");
            partitionNumber = Little(map + 4, 2);
        }
    }
    const auto partition = std::find_if(partitions.begin(), partitions.end(), [&](const TPartition &p) {
        return partitionNumber && p.Number == *partitionNumber;
    });
    // Covers a missing logical volume as well as one that names a partition the sequence does not
    // describe.
    if (!fileSet || partition == partitions.end())
        broken("has no logical volume with its partition");
    partitionStart_ = partition->Start;
    partitionBlocks_ = partition->Blocks;
    // Both numbers were read from 32-bit fields, so their 64-bit sum cannot wrap.
    if (partitionStart_ + partitionBlocks_ > sectors_->SectorCount())
        broken("has a partition that ends past the end of the image");
    if (*fileSet >= partitionBlocks_)
        broken("has its file set outside its partition");
    // From here on places are blocks of the partition, so the reads go through ReadBlocks, which
    // needs the partition's start and size set above.
    ReadBlocks(*fileSet, sector, sizeof sector, location_);
    if (!TagHolds(sector, FileSetTag, *fileSet))
        broken("has no file set at its block " + std::to_string(*fileSet));
    // The root has no entry in any folder; its block comes from the file set, and its path is the
    // prefix of all the others.
    root_ = std::make_unique<TNode>(Node(static_cast<uint32_t>(Little(sector + 404, 4)), "/"));
    if (root_->Kind != TFileKind::Folder)
        broken("has a root that is no folder");
}

// Defined here because destroying root_ needs the whole TNode, which the header only declares.
TUdfDisc::~TUdfDisc() = default;

// The image file must still be the one opened, by device and inode, so a new file under the old
// name counts as gone. The path the user opened, which may be a different file, only has to exist.
void TUdfDisc::CheckPresent() const
{
    struct stat info {};
    if (::stat(sectors_->File().c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_
        || ::stat(location_.c_str(), &info) != 0)
        throw TFileError(TFileError::DiscGone, location_, TFileKind::Regular);
}

// The one place where metadata blocks are turned into disc offsets.
void TUdfDisc::ReadBlocks(uint64_t block, void *into, size_t size, const fs::path &name) const
{
    // Sizes are rounded up to whole blocks: in a partition of 100 blocks, 2049 bytes from block 99
    // need two where one is left. Comparing with what remains, after the first test, avoids a sum
    // or difference that wraps.
    if (block > partitionBlocks_ || (size + BlockBytes - 1) / BlockBytes > partitionBlocks_ - block)
        throw TFileError(TFileError::Broken, name,
                         "its data lies outside the UDF partition of the disc image " + location_.string());
    sectors_->Read((partitionStart_ + block) * BlockBytes, into, size, name);
}

// Reads the entry's block, then gathers the file's bytes from the entry or its extents from the
// descriptors after the attributes, following further blocks of them. Extents are checked here, so
// TUdfFile can use them without looking again. The folders above are left for Child to fill in.
TUdfDisc::TNode TUdfDisc::Node(uint32_t block, const std::string &path) const
{
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its UDF entry " + path + " " + detail);
    };
    uint8_t entry[BlockBytes];
    ReadBlocks(block, entry, sizeof entry, location_);
    // The extended entry has a longer fixed part, so the two lengths and the area after them lie
    // further on.
    const bool extended = Little(entry, 2) == ExtendedFileEntryTag;
    if (!TagHolds(entry, extended ? ExtendedFileEntryTag : FileEntryTag, block))
        broken("is no file entry (block " + std::to_string(block) + ")");
    TNode node;
    node.Path = path;
    node.Block = block;
    node.Kind = KindOfFileType(entry[27]);
    node.Size = Little(entry + 56, 8);
    const uint64_t attributes = Little(entry + (extended ? 208 : 168), 4);
    uint64_t descriptors = Little(entry + (extended ? 212 : 172), 4);
    const uint64_t base = extended ? 216 : 176;
    // The fixed part, the attributes and the descriptors must fit in one block together. The first
    // test keeps the subtraction in the second from wrapping.
    if (attributes > BlockBytes - base || descriptors > BlockBytes - base - attributes)
        broken("holds more than its block");
    const uint8_t *area = entry + base + attributes;
    // The low three bits say what the area holds: short descriptors (0), long ones (1) or the
    // file's own bytes (3).
    const unsigned type = entry[34] & 7;
    if (type == 3) {
        // Must come before the copy, which would otherwise run past the area.
        if (node.Size > descriptors)
            broken("holds fewer bytes than it says");
        node.Embedded = true;
        node.Data.assign(area, area + node.Size);
        return node;
    }
    if (type > 1)
        broken("has extents of an unknown kind " + std::to_string(type));
    // Both forms begin with the length and the block; the long one adds a partition reference,
    // tested below.
    const size_t step = type == 0 ? 8 : 16;
    // Declared outside the loop because area points into it during the next round.
    std::vector<uint8_t> more;  // a block of further extents
    uint64_t total = 0;
    // Each round reads one area of descriptors. The block count runs on across rounds, so the
    // limit holds for the whole chain.
    for (size_t blocks = 0;;) {
        bool next = false;
        for (uint64_t at = 0; at + step <= descriptors; at += step) {
            const uint8_t *ad = area + at;
            const uint32_t length = static_cast<uint32_t>(Little(ad, 4));
            // The top two bits are the kind, the lower thirty the length: 0x40000800 is kind 1
            // with 2048 bytes.
            const uint64_t bytes = length & 0x3FFFFFFF;
            const unsigned kind = length >> 30;
            const uint64_t position = Little(ad + 4, 4);
            // A zero length ends the list, even when room for more descriptors is left.
            if (bytes == 0)
                break;
            if (type == 1 && Little(ad + 8, 2) != 0)
                broken("has an extent in another partition");
            // Kind 3 holds no file data: it points at the block where the list goes on, and
            // whatever follows it in this area is ignored.
            if (kind == 3) {
                if (++blocks > MaxExtentBlocks)
                    broken("has too many blocks of extents");
                more.resize(BlockBytes);
                // This may overwrite the area being read, ad included, so position was copied out
                // first and the loop is left right after.
                ReadBlocks(position, more.data(), more.size(), location_);
                // The descriptors' length, at byte 20, must fit in what the block has left after
                // its 24-byte head.
                if (!TagHolds(more.data(), ExtentsTag, position) || Little(more.data() + 20, 4) > BlockBytes - 24)
                    broken("has a damaged block of extents");
                area = more.data() + 24;
                next = true;
                descriptors = Little(more.data() + 20, 4);
                break;
            }
            // Only recorded extents are read from the disc, so only they must lie inside the
            // partition; the others give zeros whatever their position says.
            if (kind == 0
                && (position > partitionBlocks_ || (bytes + BlockBytes - 1) / BlockBytes > partitionBlocks_ - position))
                broken("has an extent outside its partition");
            if (node.Extents.size() >= MaxExtents)
                broken("has more than " + std::to_string(MaxExtents) + " extents");
            node.Extents.push_back({position, bytes, kind == 0});
            total += bytes;
        }
        if (!next)
            break;
    }
    // More than the size is accepted, as reads stop at Size; less would leave bytes that no extent
    // holds.
    if (total < node.Size)
        broken("holds fewer bytes than it says");
    return node;
}

namespace {

// A file of the image: its extents (or the bytes its entry holds), read
// where they lie.
class TUdfFile : public TByteSource {
public:
    // Takes its own extents and data and a share of the sector source, so an open file does not
    // depend on the TUdfDisc or the node it came from.
    TUdfFile(std::shared_ptr<const TSectorSource> sectors, uint64_t partitionStart, uint64_t size,
             std::vector<TUdfExtent> extents, std::vector<uint8_t> data, bool embedded, fs::path path)
        : sectors_(std::move(sectors)), partitionStart_(partitionStart), size_(size), extents_(std::move(extents)),
          data_(std::move(data)), embedded_(embedded), path_(std::move(path))
    {
    }
    uint64_t Size() const override { return size_; }
    const fs::path &Path() const override { return path_; }
    // Finds the extents by adding up their lengths from the start, and keeps no position between
    // calls. At or past the end it gives 0, and a request across the end is shortened.
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
    {
        if (offset >= size_)
            return 0;
        size = static_cast<size_t>(std::min<uint64_t>(size, size_ - offset));
        auto *out = static_cast<uint8_t *>(buffer);
        if (embedded_) {
            std::memcpy(out, data_.data() + offset, size);
            return size;
        }
        size_t done = 0;
        uint64_t start = 0;  // of the extent in the file
        for (const TUdfExtent &extent : extents_) {
            if (done == size)
                break;
            // With extents of 4096 and 2048 bytes, 200 bytes from offset 4000 take 96 from the
            // first; at is then 4096, where the second begins, and gives the other 104.
            const uint64_t at = offset + done;
            if (at < start + extent.Bytes) {
                const size_t take = static_cast<size_t>(std::min<uint64_t>(start + extent.Bytes - at, size - done));
                // A stretch that was never written must not be read from the disc, where old data
                // may lie.
                if (extent.Recorded)
                    sectors_->Read((partitionStart_ + extent.Block) * BlockBytes + (at - start), out + done, take,
                                   path_);
                else
                    std::memset(out + done, 0, take);
                done += take;
            }
            // Moves on for skipped extents too, since start is the sum of all the lengths so far.
            start += extent.Bytes;
        }
        return done;
    }

private:
    std::shared_ptr<const TSectorSource> sectors_;
    uint64_t partitionStart_, size_;
    std::vector<TUdfExtent> extents_;
    std::vector<uint8_t> data_;
    bool embedded_;
    fs::path path_;
};

}  // namespace

std::shared_ptr<const TByteSource> TUdfDisc::OpenNode(const TNode &node, const fs::path &path) const
{
    return std::make_shared<const TUdfFile>(sectors_, partitionStart_, node.Size, node.Extents, node.Data,
                                            node.Embedded, path);
}

// The size is compared before anything is read, so a folder entry with a huge size costs no
// memory.
std::vector<uint8_t> TUdfDisc::Bytes(const TNode &node, uint64_t maxBytes) const
{
    if (node.Size > maxBytes)
        throw TFileError(TFileError::Broken, location_,
                         "its folder " + node.Path + " holds " + std::to_string(node.Size)
                             + " bytes of entries, more than " + std::to_string(maxBytes));
    return ReadWholeSource(*OpenNode(node, location_));
}

// A folder is parsed on the first request and kept under its entry block. The result is a
// reference into listings_, and a folder that throws on the way is not kept.
const TUdfDisc::TListing &TUdfDisc::List(const TNode &folder) const
{
    if (const TListing *known = listings_.Known(folder.Block))
        return *known;
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + folder.Path + " " + detail);
    };
    const std::vector<uint8_t> bytes = Bytes(folder, MaxImageFolderBytes);
    TListing entries;
    // File identifier descriptors (ECMA-167 4/14.4), each padded to four
    // bytes.
    constexpr size_t Head = 38;
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t *fid = bytes.data() + at;
        // The head must be there in full before its length fields can be read.
        if (bytes.size() - at < Head || Little(fid, 2) != FileIdentifierTag)
            broken("holds a damaged entry at byte " + std::to_string(at));
        const size_t nameBytes = fid[19], use = Little(fid + 36, 2);
        // Rounded up to a multiple of four: a name of 5 bytes gives 38 + 0 + 5 = 43, so the next
        // entry begins 44 bytes on.
        const size_t length = (Head + use + nameBytes + 3) / 4 * 4;
        if (Head + use + nameBytes > bytes.size() - at)
            broken("holds a damaged entry at byte " + std::to_string(at));
        // The last entry may lack its padding, so the step stops at the end of the folder. Moving
        // on here lets each continue below go straight to the next entry.
        at += std::min(length, bytes.size() - at);
        const uint8_t characteristics = fid[18];
        if (characteristics & 0x0C)  // deleted, or the parent
            continue;
        if (Little(fid + 28, 2) != 0)
            broken("names a file in another partition");
        const auto name = NameOf(fid + Head + use, nameBytes);
        if (!name || name->empty())
            continue;  // no name a catalog could ask for: this entry alone is lost
        const auto cp932 = Utf8ToCp932(*name);
        const std::string key = cp932 ? *cp932 : *name;
        // The folder flag comes from the name's own descriptor; the file entry is not read until
        // the name is opened or entered.
        entries.push_back({*name, key, (characteristics & 0x02) != 0, static_cast<uint32_t>(Little(fid + 24, 4))});
        if (entries.size() > MaxImageFolderEntries)
            broken("holds more than " + std::to_string(MaxImageFolderEntries) + " entries");
    }
    return listings_.Keep(folder.Block, std::move(entries));
}

// Reads the entry of a folder below parent and hands the chain of blocks down to it. The chain is
// what stops a folder that leads back to itself.
TUdfDisc::TNode TUdfDisc::Child(const TNode &parent, const TEntry &entry) const
{
    std::vector<uint32_t> above = parent.Above;
    above.push_back(parent.Block);
    // Checked before the entry is read. Only the folders on this path count, so a block reached by
    // two separate paths is not refused.
    if (std::find(above.begin(), above.end(), entry.Block) != above.end())
        throw TFileError(TFileError::Broken, location_,
                         "its folder " + parent.Path + entry.Shown + "/ lies inside itself");
    TNode child = Node(entry.Block, parent.Path + entry.Shown + "/");
    child.Above = std::move(above);
    return child;
}

// List goes first, as the lookup works on the listing kept under the same block. The pointer is to
// an entry of that listing, not to a copy.
const TUdfDisc::TEntry *TUdfDisc::Find(const TNode &folder, const std::string &component, TWantedKind want) const
{
    // What a name that is no folder is, its file entry tells: it is taken for
    // a file here and refused once read, if it is none.
    return listings_.Find(folder.Block, List(folder), component, want,
                          [](const TEntry &entry) { return entry.Folder ? TFileKind::Folder : TFileKind::Regular; });
}

TDiscFile TUdfDisc::OpenFile(const TNode &folder, const TEntry &entry, const fs::path &path) const
{
    // A name marked as a folder is refused without reading its file entry.
    if (entry.Folder)
        return {TDiscFileState::NotRegular, TFileKind::Folder, nullptr};
    const TNode file = Node(entry.Block, folder.Path + entry.Shown);
    // The name only says folder or not, so a device, a socket or a symbolic link shows itself
    // here, and its kind goes back with the refusal.
    if (file.Kind != TFileKind::Regular)
        return {TDiscFileState::NotRegular, file.Kind, nullptr};
    return {TDiscFileState::Found, TFileKind::Regular, OpenNode(file, path)};
}
