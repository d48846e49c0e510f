// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiscImage.h"

#include "catalog/Cp932.h"

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>
#include <cdio/memory.h>
extern "C" {  // the header declares its functions without C linkage
#include <cdio/utf8.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

// One name of a folder of the image.
struct TDiscImage::TEntry {
    std::string Name;   // as recorded: a Rock Ridge name, a Joliet name in UTF-8, or an ISO name with ";1"
    std::string Shown;  // as paths show it: without ";1"
    std::string Key;    // as catalog names are compared with it: Shown, in CP932 where it converts
    TFileKind Kind = TFileKind::Regular;
    // The file's sections (more than one for a file of ISO 9660 level 3),
    // as first sector and bytes.
    std::vector<std::pair<uint32_t, uint32_t>> Extents;
};

// A folder of the image and the folders that lead to it.
struct TDiscImage::TFolder {
    std::string Path;  // "/" or "/BMP/SUB/", for messages
    uint32_t Sector = 0;
    uint32_t Bytes = 0;
    std::vector<uint32_t> Above;  // the first sectors of the folders above it
};

namespace {

// libcdio and libiso9660 log what they dislike to standard error; the
// program tells the user itself, once, in its own words.
void QuietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler([](cdio_log_level_t, const char *) {}); });
}

uint64_t SectorsOf(uint64_t bytes)
{
    return (bytes + VolumeSectorBytes - 1) / VolumeSectorBytes;
}

// The fields of a directory record (ECMA-119 9.1) that are read, at their
// offsets in iso9660_dir_t: the name's length, then the name.
constexpr size_t NameLengthAt = offsetof(iso9660_dir_t, filename);
constexpr size_t RecordHead = NameLengthAt + 1;
static_assert(RecordHead == 33);

uint32_t Both32(const uint8_t *field)
{
    uint64_t both = 0;
    std::memcpy(&both, field, sizeof both);
    return from_733(both);
}

// What the System Use area of a record says in Rock Ridge terms.
struct TRockRidge {
    std::string Name;      // NM, when there is one
    bool BadName = false;  // NM of more than 255 bytes: the entry has no name that can be used
    bool HasMode = false;  // PX
    uint32_t Mode = 0;
    bool Relocated = false;  // RE: the entry is a folder moved here, seen at its old place
};

// A record's System Use area may go on in continuation areas (SUSP 5.1, CE),
// each inside one sector; an entry follows at most this many.
constexpr int MaxContinuationAreas = 16;

// Reads the continuation areas of one folder's entries: neighbouring
// entries' areas mostly share a sector, which is read once.
class TContinuationReader {
public:
    TContinuationReader(const TSectorSource &sectors, const fs::path &location) : sectors_(sectors), location_(location)
    {
    }
    // The area, or empty when it does not lie inside one sector of the
    // volume.
    std::optional<std::vector<uint8_t>> Area(uint32_t sector, uint32_t offset, uint32_t length)
    {
        if (offset >= VolumeSectorBytes || length > VolumeSectorBytes - offset || sector >= sectors_.SectorCount())
            return std::nullopt;
        if (sector != cachedSector_) {
            sectors_.Read(uint64_t{sector} * VolumeSectorBytes, cached_.data(), cached_.size(), location_);
            cachedSector_ = sector;
        }
        return std::vector<uint8_t>(cached_.begin() + offset, cached_.begin() + offset + length);
    }

private:
    const TSectorSource &sectors_;
    const fs::path &location_;
    std::optional<uint32_t> cachedSector_;
    std::array<uint8_t, VolumeSectorBytes> cached_{};
};

// Reads the Rock Ridge entries of a System Use area and of the continuation
// areas it leads to: each entry must lie inside its area, and a
// continuation lie inside a sector, never one read before for the entry,
// at most MaxContinuationAreas of them. Empty when one does not.
std::optional<TRockRidge> ReadRockRidge(const uint8_t *first, size_t firstSize, TContinuationReader &continuations)
{
    TRockRidge rock;
    bool named = false, nameGoesOn = false;
    std::vector<std::pair<uint32_t, uint32_t>> followed;  // the continuation areas read, as sector and offset
    std::vector<uint8_t> continuation;
    const uint8_t *area = first;
    size_t size = firstSize;
    while (true) {
        std::optional<std::array<uint32_t, 3>> next;  // the continuation area's sector, offset and length
        for (size_t at = 0; at + 4 <= size;) {
            const uint8_t *entry = area + at;
            const size_t length = entry[2];
            if (length < 4 || length > size - at)
                return std::nullopt;
            const std::string_view signature(reinterpret_cast<const char *>(entry), 2);
            if (signature == "NM" && length >= 5 && (!named || nameGoesOn)) {
                const uint8_t flags = entry[4];
                if ((flags & (ISO_ROCK_NM_CURRENT | ISO_ROCK_NM_PARENT)) == 0 && !rock.BadName) {
                    rock.Name.append(reinterpret_cast<const char *>(entry) + 5, length - 5);
                    rock.BadName = rock.Name.size() > 255;
                }
                named = true;
                nameGoesOn = flags & ISO_ROCK_NM_CONTINUE;
            } else if (signature == "PX" && length >= 12) {
                rock.HasMode = true;
                rock.Mode = Both32(entry + 4);
            } else if (signature == "RE") {
                rock.Relocated = true;
            } else if (signature == "CE" && length >= 28) {
                next = {Both32(entry + 4), Both32(entry + 12), Both32(entry + 20)};
            } else if (signature == "ST") {
                break;
            }
            at += length;
        }
        if (!next)
            return rock;
        const auto [sector, offset, length] = *next;
        if (followed.size() == MaxContinuationAreas
            || std::ranges::find(followed, std::pair{sector, offset}) != followed.end())
            return std::nullopt;
        followed.emplace_back(sector, offset);
        auto bytes = continuations.Area(sector, offset, length);
        if (!bytes)
            return std::nullopt;
        continuation = std::move(*bytes);
        area = continuation.data();
        size = continuation.size();
    }
}

// A Joliet name (UTF-16 big-endian, of which UCS-2 is the part most discs
// use) in UTF-8, through libcdio. Empty when it is no UTF-16: of an odd
// length, or holding a surrogate without its pair.
std::optional<std::string> JolietName(const uint8_t *name, size_t size)
{
    cdio_utf8_t *utf8 = nullptr;
    if (size % 2 != 0 || !cdio_charset_to_utf8(reinterpret_cast<const char *>(name), size, &utf8, "UTF-16BE"))
        return std::nullopt;
    std::string converted = utf8;
    cdio_free(utf8);
    return converted;
}

// The name without its version (";1") and the dot of an empty extension,
// as libiso9660 translates ISO names; the letter case is kept.
std::string WithoutVersion(const std::string &name)
{
    std::string plain(name.size() + 1, '\0');
    iso9660_name_translate_ext(name.c_str(), plain.data(), 1);
    return plain.c_str();
}

// A tree's root folder, as a volume descriptor gives it.
struct TRootRecord {
    uint32_t Sector = 0, Bytes = 0;
};

TRootRecord RootOf(const iso9660_dir_t &record)
{
    return {from_733(record.extent), from_733(record.size)};
}

// What a volume's descriptors say of its trees.
struct TVolumeDescriptors {
    TRootRecord Primary;
    int JolietLevel = 0;  // 1 to 3 when a supplementary descriptor is Joliet's
    TRootRecord Joliet;
};

// At most this many descriptors are read before the set's terminator; a
// real disc has two to four.
constexpr uint64_t MaxVolumeDescriptors = 64;

// The Joliet level a supplementary descriptor's escape sequences name (%/@,
// %/C, %/E), or 0: a supplementary descriptor of another character set is
// no Joliet one.
int JolietLevelOf(const iso9660_svd_t &svd)
{
    const std::string_view escapes(svd.escape_sequences, sizeof svd.escape_sequences);
    for (const auto &[sequence, level] : {std::pair{"%/@", 1}, {"%/C", 2}, {"%/E", 3}})
        if (escapes.find(sequence) != std::string_view::npos)
            return level;
    return 0;
}

// Walks the volume descriptor set from 16 sectors past the volume's start
// to its terminator: the primary descriptor, and the first Joliet one.
TVolumeDescriptors ReadVolumeDescriptors(const TSectorSource &sectors, const fs::path &location)
{
    const auto broken = [&](const std::string &detail) { throw TFileError(TFileError::Broken, location, detail); };
    TVolumeDescriptors volume;
    bool primary = false;
    const uint64_t first = sectors.VolumeStart() + ISO_PVD_SECTOR;
    for (uint64_t sector = first; sector < first + MaxVolumeDescriptors && sector < sectors.SectorCount(); ++sector) {
        std::array<uint8_t, VolumeSectorBytes> descriptor;
        sectors.Read(sector * VolumeSectorBytes, descriptor.data(), descriptor.size(), location);
        if (std::memcmp(descriptor.data() + 1, ISO_STANDARD_ID, std::strlen(ISO_STANDARD_ID)) != 0)
            break;
        const uint8_t type = descriptor[0];
        if (type == ISO_VD_END)
            break;
        if (type == ISO_VD_PRIMARY && !primary) {
            iso9660_pvd_t pvd;
            std::memcpy(&pvd, descriptor.data(), sizeof pvd);
            if (from_723(pvd.logical_block_size) != VolumeSectorBytes)
                broken("its volume's logical blocks are of " + std::to_string(from_723(pvd.logical_block_size))
                       + " bytes, not " + std::to_string(VolumeSectorBytes));
            volume.Primary = RootOf(pvd.root_directory_record);
            primary = true;
        } else if (type == ISO_VD_SUPPLEMENTARY && volume.JolietLevel == 0) {
            iso9660_svd_t svd;
            std::memcpy(&svd, descriptor.data(), sizeof svd);
            volume.JolietLevel = JolietLevelOf(svd);
            if (volume.JolietLevel > 0 && from_723(svd.logical_block_size) == VolumeSectorBytes)
                volume.Joliet = RootOf(svd.root_directory_record);
            else
                volume.JolietLevel = 0;
        }
    }
    if (!primary)
        broken("it holds no ISO 9660 volume that can be read");
    return volume;
}

}  // namespace

TDiscImage::TDiscImage(const fs::path &location, std::shared_ptr<const TSectorSource> sectors)
    : TImageTree(location), sectors_(std::move(sectors))
{
    QuietLibraries();
    for (const fs::path &path : {location_, fs::absolute(sectors_->File())}) {
        if (!watched_.empty() && watched_.front().Path == path)
            continue;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            throw TFileError(TFileError::Missing, path, TFileKind::Missing, errno);
        watched_.push_back({path, info.st_dev, info.st_ino});
    }

    const TVolumeDescriptors volume = ReadVolumeDescriptors(*sectors_, location_);
    const auto rootOf = [](const TRootRecord &record) { return TFolder{"/", record.Sector, record.Bytes, {}}; };
    root_ = std::make_unique<TFolder>(rootOf(volume.Primary));
    CheckFolder(*root_);
    // Rock Ridge names, when the primary tree has them, are the whole
    // names; else the Joliet ones.
    rockRidge_ = HasRockRidge();
    if (!rockRidge_ && volume.JolietLevel > 0) {
        jolietLevel_ = volume.JolietLevel;
        root_ = std::make_unique<TFolder>(rootOf(volume.Joliet));
        CheckFolder(*root_);
    }
}

TDiscImage::~TDiscImage() = default;

void TDiscImage::CheckPresent() const
{
    for (const TWatchedFile &file : watched_) {
        struct stat info {};
        if (::stat(file.Path.c_str(), &info) != 0 || info.st_dev != file.Device || info.st_ino != file.Inode)
            throw TFileError(TFileError::DiscGone, location_, TFileKind::Regular);
    }
}

void TDiscImage::CheckFolder(const TFolder &folder) const
{
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + folder.Path + " " + detail);
    };
    if (std::find(folder.Above.begin(), folder.Above.end(), folder.Sector) != folder.Above.end())
        broken("lies inside itself");
    if (folder.Bytes > MaxImageFolderBytes)
        broken("holds " + std::to_string(folder.Bytes) + " bytes of entries, more than "
               + std::to_string(MaxImageFolderBytes));
    if (folder.Sector + SectorsOf(folder.Bytes) > sectors_->SectorCount())
        broken("lies past the end of the image");
}

std::vector<uint8_t> TDiscImage::FolderBytes(const TFolder &folder) const
{
    std::vector<uint8_t> bytes(SectorsOf(folder.Bytes) * VolumeSectorBytes);
    sectors_->Read(uint64_t{folder.Sector} * VolumeSectorBytes, bytes.data(), bytes.size(), location_);
    bytes.resize(folder.Bytes);
    return bytes;
}

// SUSP is in use when the root's first record ("." ) begins its System Use
// area with SP (SUSP 5.3), and Rock Ridge with it.
bool TDiscImage::HasRockRidge() const
{
    const std::vector<uint8_t> bytes = FolderBytes(*root_);
    if (bytes.size() < RecordHead + 1 || bytes[0] < RecordHead + 1)
        return false;
    const size_t nameEnd = RecordHead + bytes[NameLengthAt];
    const size_t area = nameEnd + (bytes[NameLengthAt] % 2 == 0 ? 1 : 0);
    return area + 7 <= bytes[0] && bytes[area] == 'S' && bytes[area + 1] == 'P' && bytes[area + 4] == 0xBE
           && bytes[area + 5] == 0xEF;
}

const TDiscImage::TListing &TDiscImage::List(const TFolder &folder) const
{
    if (const TListing *known = listings_.Known(folder.Sector))
        return *known;
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + folder.Path + " " + detail);
    };
    const std::vector<uint8_t> bytes = FolderBytes(folder);
    TContinuationReader continuations(*sectors_, location_);
    TListing entries;
    bool self = false, moreSections = false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = bytes[at];
        // A zero length ends the records of a sector (ECMA-119 6.8.1.1).
        if (length == 0) {
            at = (at / VolumeSectorBytes + 1) * VolumeSectorBytes;
            continue;
        }
        // The record lies inside its sector and the folder before any of
        // its fields is read.
        if (length < RecordHead + 1 || at % VolumeSectorBytes + length > VolumeSectorBytes
            || length > bytes.size() - at)
            broken("holds a damaged record at byte " + std::to_string(at));
        const uint8_t *record = bytes.data() + at;
        const size_t nameLength = record[NameLengthAt];
        if (nameLength == 0 || RecordHead + nameLength > length)
            broken("holds a damaged record at byte " + std::to_string(at));
        at += length;
        const uint8_t flags = record[offsetof(iso9660_dir_t, file_flags)];
        const uint32_t sector = Both32(record + offsetof(iso9660_dir_t, extent));
        const uint32_t size = Both32(record + offsetof(iso9660_dir_t, size));
        const uint8_t *name = record + RecordHead;
        if (nameLength == 1 && name[0] <= 1) {  // "." and ".."
            self = self || (name[0] == 0 && sector == folder.Sector);
            continue;
        }
        const bool section = moreSections;
        moreSections = flags & ISO_MULTIEXTENT;
        if (flags & ISO_ASSOCIATED)
            continue;
        TEntry entry;
        entry.Name.assign(reinterpret_cast<const char *>(name), nameLength);
        entry.Kind = flags & ISO_DIRECTORY ? TFileKind::Folder : TFileKind::Regular;
        entry.Extents = {{sector, size}};
        // The rest of the record is its System Use area, after a pad byte
        // that makes the name's end even.
        const size_t areaStart = RecordHead + nameLength + (nameLength % 2 == 0 ? 1 : 0);
        std::optional<std::string> shown;  // empty: a name no catalog can ask for, the entry is left out
        if (rockRidge_) {
            TRockRidge rock;
            if (areaStart < length) {
                const auto read = ReadRockRidge(record + areaStart, length - areaStart, continuations);
                if (!read)
                    broken("holds damaged Rock Ridge entries for " + entry.Name);
                rock = *read;
            }
            if (rock.Relocated)
                continue;
            if (rock.HasMode && entry.Kind != TFileKind::Folder)
                entry.Kind = KindOfMode(rock.Mode);  // a link is not followed
            if (!rock.Name.empty())
                entry.Name = rock.Name;
            if (!rock.BadName)
                shown = rock.Name.empty() ? WithoutVersion(entry.Name) : entry.Name;
        } else if (jolietLevel_ > 0) {
            if (const auto utf8 = JolietName(name, nameLength)) {
                entry.Name = *utf8;
                shown = WithoutVersion(entry.Name);
            }
        } else {
            shown = WithoutVersion(entry.Name);
        }
        if (!shown || shown->empty() || shown->find('\0') != std::string::npos)
            continue;
        entry.Shown = std::move(*shown);
        const auto cp932 = rockRidge_ || jolietLevel_ > 0 ? Utf8ToCp932(entry.Shown) : std::nullopt;
        entry.Key = cp932 ? *cp932 : entry.Shown;
        // The sections of a file of level 3 follow each other under one name.
        if (section && !entries.empty() && entries.back().Name == entry.Name && entry.Kind != TFileKind::Folder) {
            entries.back().Extents.emplace_back(sector, size);
            continue;
        }
        entries.push_back(std::move(entry));
        if (entries.size() > MaxImageFolderEntries)
            broken("holds more than " + std::to_string(MaxImageFolderEntries) + " entries");
    }
    if (!self)
        broken("is not where its entry says");
    return listings_.Keep(folder.Sector, std::move(entries));
}

TDiscImage::TFolder TDiscImage::Child(const TFolder &parent, const TEntry &entry) const
{
    const auto [sector, bytes] = entry.Extents.front();
    TFolder child{parent.Path + entry.Shown + "/", sector, bytes, parent.Above};
    child.Above.push_back(parent.Sector);
    CheckFolder(child);
    return child;
}

std::shared_ptr<const TByteSource> TDiscImage::OpenEntry(const TEntry &entry, const fs::path &path) const
{
    // A file of the image: a run of its sectors (or a few runs), read where
    // they lie.
    class TImageFile : public TByteSource {
    public:
        TImageFile(std::shared_ptr<const TSectorSource> sectors, std::vector<std::pair<uint32_t, uint32_t>> extents,
                   fs::path path)
            : sectors_(std::move(sectors)), extents_(std::move(extents)), path_(std::move(path))
        {
            for (const auto &extent : extents_)
                size_ += extent.second;
        }
        uint64_t Size() const override { return size_; }
        const fs::path &Path() const override { return path_; }
        size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
        {
            auto *out = static_cast<unsigned char *>(buffer);
            size_t done = 0;
            uint64_t start = 0;  // of the extent in the file
            for (const auto &[sector, bytes] : extents_) {
                const uint64_t at = offset + done;
                if (done == size || at >= size_)
                    break;
                if (at < start + bytes) {
                    const size_t take = static_cast<size_t>(std::min<uint64_t>(start + bytes - at, size - done));
                    sectors_->Read(uint64_t{sector} * VolumeSectorBytes + (at - start), out + done, take, path_);
                    done += take;
                }
                start += bytes;
            }
            return done;
        }

    private:
        std::shared_ptr<const TSectorSource> sectors_;
        std::vector<std::pair<uint32_t, uint32_t>> extents_;
        fs::path path_;
        uint64_t size_ = 0;
    };

    uint64_t size = 0;
    for (const auto &[sector, bytes] : entry.Extents) {
        if (bytes > 0 && sector + SectorsOf(bytes) > sectors_->SectorCount())
            throw TFileError(TFileError::Broken, path,
                             "its data lies past the end of the disc image (" + std::to_string(sectors_->SectorCount())
                                 + " sectors)");
        size += bytes;
    }
    // Sections of one file never overlap: together they fit in the image,
    // and so does whatever is read of the file whole.
    if (size > sectors_->SectorCount() * VolumeSectorBytes)
        throw TFileError(TFileError::Broken, path,
                         "its sections hold " + std::to_string(size) + " bytes, more than the disc image");
    return std::make_shared<const TImageFile>(sectors_, entry.Extents, path);
}

const TDiscImage::TEntry *TDiscImage::Find(const TFolder &folder, const std::string &component, TWantedKind want) const
{
    return listings_.Find(folder.Sector, List(folder), component, want, [](const TEntry &entry) { return entry.Kind; });
}

TDiscFile TDiscImage::OpenFile(const TFolder &, const TEntry &entry, const fs::path &path) const
{
    if (entry.Kind != TFileKind::Regular)
        return {TDiscFileState::NotRegular, entry.Kind, nullptr};
    return {TDiscFileState::Found, TFileKind::Regular, OpenEntry(entry, path)};
}
