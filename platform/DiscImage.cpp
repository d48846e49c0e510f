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
    bool HasMode = false;  // PX
    uint32_t Mode = 0;
    bool Relocated = false;  // RE: the entry is a folder moved here, seen at its old place
};

// Reads the Rock Ridge entries of a System Use area: each must lie inside
// the area; a name is at most 255 bytes. Empty when an entry does not fit.
std::optional<TRockRidge> ReadRockRidge(const uint8_t *area, size_t size)
{
    TRockRidge rock;
    bool named = false, nameGoesOn = false;
    for (size_t at = 0; at + 4 <= size;) {
        const uint8_t *entry = area + at;
        const size_t length = entry[2];
        if (length < 4 || length > size - at)
            return std::nullopt;
        const std::string_view signature(reinterpret_cast<const char *>(entry), 2);
        if (signature == "NM" && length >= 5 && (!named || nameGoesOn)) {
            const uint8_t flags = entry[4];
            if ((flags & (ISO_ROCK_NM_CURRENT | ISO_ROCK_NM_PARENT)) == 0) {
                rock.Name.append(reinterpret_cast<const char *>(entry) + 5, length - 5);
                if (rock.Name.size() > 255)
                    return std::nullopt;
            }
            named = true;
            nameGoesOn = flags & ISO_ROCK_NM_CONTINUE;
        } else if (signature == "PX" && length >= 12) {
            rock.HasMode = true;
            rock.Mode = Both32(entry + 4);
        } else if (signature == "RE") {
            rock.Relocated = true;
        } else if (signature == "ST") {
            break;
        }
        at += length;
    }
    return rock;
}

// A Joliet name (UCS-2, big-endian) in UTF-8, through libcdio.
std::optional<std::string> JolietName(const uint8_t *name, size_t size)
{
    cdio_utf8_t *utf8 = nullptr;
    if (size % 2 != 0 || !cdio_charset_to_utf8(reinterpret_cast<const char *>(name), size, &utf8, "UCS-2BE"))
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

}  // namespace

TDiscImage::TDiscImage(const fs::path &location, std::shared_ptr<const TSectorSource> source)
    : location_(fs::absolute(location)), sectors_(std::move(source))
{
    QuietLibraries();
    struct stat info {};
    if (::stat(sectors_->File().c_str(), &info) != 0)
        throw TFileError(TFileError::Missing, sectors_->File(), TFileKind::Missing, errno);
    device_ = info.st_dev;
    inode_ = info.st_ino;

    const auto broken = [&](const std::string &detail) { throw TFileError(TFileError::Broken, location_, detail); };
    // The volume descriptors: the primary one first, then others up to the
    // set's terminator (ECMA-119 8.1); a Joliet one is a supplementary one
    // whose escape sequence names UCS-2 (level 1 to 3).
    const uint64_t first = sectors_->VolumeStart() + ISO_PVD_SECTOR;
    const auto descriptor = [&](uint64_t sector, void *into) {
        if (sector >= sectors_->SectorCount())
            broken("its volume descriptors end without a terminator");
        sectors_->Read(sector * VolumeSectorBytes, into, VolumeSectorBytes, location_);
    };
    iso9660_pvd_t pvd{};
    descriptor(first, &pvd);
    if (pvd.type != ISO_VD_PRIMARY || std::memcmp(pvd.id, ISO_STANDARD_ID, std::strlen(ISO_STANDARD_ID)) != 0)
        broken("it holds no ISO 9660 volume that can be read");
    std::optional<iso9660_svd_t> joliet;
    // A set of descriptors is a few sectors long; a longer one is damaged.
    constexpr uint64_t MaxDescriptors = 64;
    for (uint64_t sector = first + 1;; ++sector) {
        if (sector - first > MaxDescriptors)
            broken("its volume descriptors end without a terminator");
        iso9660_svd_t svd{};
        descriptor(sector, &svd);
        if (std::memcmp(svd.id, ISO_STANDARD_ID, std::strlen(ISO_STANDARD_ID)) != 0)
            broken("its volume descriptors end without a terminator");
        if (svd.type == ISO_VD_END)
            break;
        if (svd.type != ISO_VD_SUPPLEMENTARY || joliet)
            continue;
        // The escape sequences of UCS-2 levels 1, 2 and 3 (ECMA-35).
        const std::string_view escapes(reinterpret_cast<const char *>(svd.escape_sequences), 3);
        for (const auto &[sequence, level] : {std::pair{"%/@", 1}, std::pair{"%/C", 2}, std::pair{"%/E", 3}})
            if (escapes == sequence) {
                joliet = svd;
                jolietLevel_ = level;
            }
    }
    const auto rootOf = [](const iso9660_dir_t &record) {
        return TFolder{"/", from_733(record.extent), from_733(record.size), {}};
    };
    root_ = std::make_unique<TFolder>(rootOf(pvd.root_directory_record));
    CheckFolder(*root_);
    // Rock Ridge names, when the primary tree has them, are the whole
    // names; else the Joliet ones.
    rockRidge_ = HasRockRidge();
    if (!rockRidge_ && joliet) {
        root_ = std::make_unique<TFolder>(rootOf(joliet->root_directory_record));
        CheckFolder(*root_);
    } else {
        jolietLevel_ = 0;
    }
}

TDiscImage::~TDiscImage() = default;

void TDiscImage::CheckPresent() const
{
    struct stat info {};
    if (::stat(sectors_->File().c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_
        || ::stat(location_.c_str(), &info) != 0)
        throw TFileError(TFileError::DiscGone, location_, TFileKind::Regular);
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
    if (const auto known = listings_.find(folder.Sector); known != listings_.end())
        return known->second;
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + folder.Path + " " + detail);
    };
    const std::vector<uint8_t> bytes = FolderBytes(folder);
    TListing entries;
    bool self = false, moreSections = false;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = bytes[at];
        // A zero length ends the records of a sector (ECMA-119 6.8.1.1).
        if (length == 0) {
            at = (at / VolumeSectorBytes + 1) * VolumeSectorBytes;
            continue;
        }
        const uint8_t *record = bytes.data() + at;
        const size_t nameLength = record[NameLengthAt];
        if (at % VolumeSectorBytes + length > VolumeSectorBytes || at + length > bytes.size() || length < RecordHead + 1
            || RecordHead + nameLength > length || nameLength == 0)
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
        if (rockRidge_ && areaStart < length) {
            const auto rock = ReadRockRidge(record + areaStart, length - areaStart);
            if (!rock)
                broken("holds damaged Rock Ridge entries for " + entry.Name);
            if (rock->Relocated)
                continue;
            if (!rock->Name.empty())
                entry.Name = rock->Name;
            if (rock->HasMode && entry.Kind != TFileKind::Folder)
                entry.Kind = KindOfMode(rock->Mode);  // a link is not followed
            entry.Shown = entry.Name;
        } else if (jolietLevel_ > 0) {
            const auto utf8 = JolietName(name, nameLength);
            if (!utf8)
                broken("holds a Joliet name that is no UCS-2");
            entry.Name = *utf8;
            entry.Shown = WithoutVersion(entry.Name);
        } else {
            entry.Shown = WithoutVersion(entry.Name);
        }
        if (entry.Shown.empty() || entry.Shown.find('\0') != std::string::npos)
            continue;  // no name a catalog could ask for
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
    // The listings kept stay within a few times the largest folder's.
    if (listedEntries_ + entries.size() > 4 * MaxImageFolderEntries) {
        listings_.clear();
        listedEntries_ = 0;
    }
    listedEntries_ += entries.size();
    return listings_.emplace(folder.Sector, std::move(entries)).first->second;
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

namespace {

enum class TWant { Folder, File };

// The entry named `component`: exactly, or else the first name in byte order
// that differs only in letter case. A file is a regular file when one of the
// names is; otherwise the first entry of another kind (not a folder where a
// folder is wanted), for the caller to refuse.
const TDiscImage::TEntry *FindEntry(const TDiscImage::TListing &listing, const std::string &component, TWant want)
{
    const auto fits = [want](const TDiscImage::TEntry &entry) {
        return want == TWant::Folder ? entry.Kind == TFileKind::Folder : entry.Kind == TFileKind::Regular;
    };
    const TDiscImage::TEntry *otherKind = nullptr;
    const auto take = [&](const TDiscImage::TEntry &entry) {
        if (fits(entry))
            return true;
        if (want == TWant::File && !otherKind)
            otherKind = &entry;
        return false;
    };
    for (const TDiscImage::TEntry &entry : listing)
        if (entry.Key == component && take(entry))
            return &entry;
    const std::string folded = FoldCase(component);
    std::vector<const TDiscImage::TEntry *> variants;
    for (const TDiscImage::TEntry &entry : listing)
        if (entry.Key != component && FoldCase(entry.Key) == folded)
            variants.push_back(&entry);
    std::stable_sort(variants.begin(), variants.end(), [](const auto *a, const auto *b) { return a->Key < b->Key; });
    for (const TDiscImage::TEntry *entry : variants)
        if (take(*entry))
            return entry;
    return otherKind;
}

}  // namespace

std::shared_ptr<const TByteSource> TDiscImage::OpenCatalog() const
{
    CheckPresent();
    const std::lock_guard lock(lock_);
    const TEntry *entry = FindEntry(List(*root_), "DBFile", TWant::File);
    if (!entry)
        throw TFileError(TFileError::Missing, location_ / "DBFile", TFileKind::Missing, ENOENT);
    const fs::path path = location_ / entry->Shown;
    if (entry->Kind != TFileKind::Regular)
        throw TFileError(TFileError::NotRegular, path, entry->Kind);
    return OpenEntry(*entry, path);
}

TDiscFile TDiscImage::Open(TDiscFolder folder, const std::string &name) const
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return {};
    const auto components = SplitDiscName(name);
    if (!components)
        return {TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr};
    CheckPresent();
    const std::lock_guard lock(lock_);
    const TEntry *base = FindEntry(List(*root_), DiscFolderName(folder), TWant::Folder);
    if (!base)
        return {};
    fs::path path = location_ / base->Shown;
    TFolder current = Child(*root_, *base);
    for (size_t i = 0; i < components->size(); ++i) {
        const bool last = i + 1 == components->size();
        const TEntry *entry = FindEntry(List(current), (*components)[i], last ? TWant::File : TWant::Folder);
        if (!entry)
            return {};
        path /= entry->Shown;
        if (!last) {
            current = Child(current, *entry);
            continue;
        }
        if (entry->Kind != TFileKind::Regular)
            return {TDiscFileState::NotRegular, entry->Kind, nullptr};
        return {TDiscFileState::Found, TFileKind::Regular, OpenEntry(*entry, path)};
    }
    return {};
}
