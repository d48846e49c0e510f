// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DiscImage.h"

#include "catalog/Cp932.h"

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace fs = std::filesystem;

// One name of a folder of the image.
struct TDiscImage::TEntry {
    std::string Name;   // as libiso9660 reads it: Rock Ridge, Joliet in UTF-8, or ISO with ";1"
    std::string Shown;  // as paths show it: without ";1"
    std::string Key;    // as catalog names are compared with it: Shown, in CP932 where it converts
    TFileKind Kind = TFileKind::Regular;
    // The file's sections (more than one for a file of ISO 9660 level 3),
    // as first sector and bytes.
    std::vector<std::pair<uint32_t, uint32_t>> Extents;
};

// A folder of the image: where libiso9660 finds it, and the folders that
// lead to it.
struct TDiscImage::TFolder {
    std::string Path;  // "/" or "/BMP/SUB/", in libiso9660's names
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

// The kind of an entry. Rock Ridge tells every kind of file; without it an
// entry is a folder or a file.
TFileKind KindOf(const iso9660_stat_t &stat)
{
    if (stat.type == iso9660_stat_t::_STAT_DIR)
        return TFileKind::Folder;
    if (stat.rr.b3_rock != yep)
        return TFileKind::Regular;
    const auto mode = static_cast<mode_t>(stat.rr.st_mode);
    if (S_ISREG(mode))
        return TFileKind::Regular;
    if (S_ISFIFO(mode))
        return TFileKind::Fifo;
    if (S_ISSOCK(mode))
        return TFileKind::Socket;
    if (S_ISCHR(mode))
        return TFileKind::CharacterDevice;
    if (S_ISBLK(mode))
        return TFileKind::BlockDevice;
    return TFileKind::Other;  // a symbolic link, which is not followed
}

// The entry of a listing: a Rock Ridge name as it is, a Joliet or ISO name
// without its version (";1") and the dot of an empty extension; catalog
// names are compared with Joliet and Rock Ridge names in CP932, where they
// convert.
TDiscImage::TEntry EntryOf(const iso9660_stat_t &stat, int jolietLevel)
{
    TDiscImage::TEntry entry{
        stat.filename, stat.filename, {}, KindOf(stat), {{static_cast<uint32_t>(stat.lsn), stat.size}}};
    if (stat.rr.b3_rock != yep) {
        std::string plain(entry.Name.size() + 1, '\0');
        // Level 1 and up keep the letter case.
        iso9660_name_translate_ext(entry.Name.c_str(), plain.data(), static_cast<uint8_t>(std::max(jolietLevel, 1)));
        entry.Shown = plain.c_str();
    }
    const auto cp932 = stat.rr.b3_rock == yep || jolietLevel > 0 ? Utf8ToCp932(entry.Shown) : std::nullopt;
    entry.Key = cp932 ? *cp932 : entry.Shown;
    return entry;
}

}  // namespace

TDiscImage::TDiscImage(const fs::path &location, const fs::path &dataFile, const TSectorLayout &layout)
    : location_(fs::absolute(location)), sectors_(std::make_shared<const TImageSectors>(fs::absolute(dataFile), layout))
{
    QuietLibraries();
    struct stat info {};
    if (::stat(sectors_->File().c_str(), &info) != 0)
        throw TFileError(TFileError::Missing, sectors_->File(), TFileKind::Missing, errno);
    device_ = info.st_dev;
    inode_ = info.st_ino;

    const fs::path &file = sectors_->File();
    const auto broken = [&](const std::string &detail) { throw TFileError(TFileError::Broken, location_, detail); };
    iso_ = layout == CookedSectors ? iso9660_open_ext(file.c_str(), ISO_EXTENSION_ALL)
                                   : iso9660_open_fuzzy_ext(file.c_str(), ISO_EXTENSION_ALL, 1);
    if (!iso_)
        broken("it holds no ISO 9660 volume that can be read");
    try {
        // libiso9660 finds the volume itself: it must be the one whose
        // sectors are read here.
        iso9660_pvd_t pvd{}, read{};
        sectors_->Read(uint64_t{ISO_PVD_SECTOR} * VolumeSectorBytes, &pvd, sizeof pvd, location_);
        if (!iso9660_ifs_read_pvd(iso_, &read) || std::memcmp(&pvd, &read, sizeof pvd) != 0)
            broken("its primary volume descriptor cannot be read");
        jolietLevel_ = iso9660_ifs_get_joliet_level(iso_);
        iso9660_dir_t rootRecord = pvd.root_directory_record;
        if (jolietLevel_ > 0) {
            // libiso9660 takes the Joliet names from the descriptor after the primary one.
            iso9660_svd_t svd{};
            sectors_->Read(uint64_t{ISO_PVD_SECTOR + 1} * VolumeSectorBytes, &svd, sizeof svd, location_);
            rootRecord = svd.root_directory_record;
        }
        root_ = std::make_unique<TFolder>(
            TFolder{"/", from_733(rootRecord.extent), from_733(rootRecord.size), std::vector<uint32_t>{}});
        if (root_->Bytes > MaxImageFolderBytes || root_->Sector + SectorsOf(root_->Bytes) > sectors_->SectorCount())
            broken("its root folder (" + std::to_string(root_->Bytes) + " bytes at sector "
                   + std::to_string(root_->Sector) + ") lies outside the image or is too large");
    } catch (...) {
        iso9660_close(iso_);
        throw;
    }
}

TDiscImage::~TDiscImage()
{
    iso9660_close(iso_);
}

void TDiscImage::CheckPresent() const
{
    struct stat info {};
    if (::stat(sectors_->File().c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_
        || ::stat(location_.c_str(), &info) != 0)
        throw TFileError(TFileError::DiscGone, location_, TFileKind::Regular);
}

const TDiscImage::TListing &TDiscImage::List(const TFolder &folder) const
{
    if (const auto known = listings_.find(folder.Sector); known != listings_.end())
        return known->second;
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + folder.Path + " " + detail);
    };
    CdioList_t *list = iso9660_ifs_readdir(iso_, folder.Path.c_str());
    if (!list)
        broken("cannot be read");
    TListing entries;
    bool self = false;
    for (CdioListNode_t *node = _cdio_list_begin(list); node; node = _cdio_list_node_next(node)) {
        const auto &stat = *static_cast<const iso9660_stat_t *>(_cdio_list_node_data(node));
        const std::string name = stat.filename;
        if (name == ".")
            self = static_cast<uint32_t>(stat.lsn) == folder.Sector;
        // A name that holds '/' cannot be asked for by its path.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
            continue;
        // The sections of a file of level 3 follow each other under one name.
        if (!entries.empty() && entries.back().Name == name && entries.back().Kind != TFileKind::Folder
            && stat.type != iso9660_stat_t::_STAT_DIR)
            entries.back().Extents.emplace_back(static_cast<uint32_t>(stat.lsn), stat.size);
        else
            entries.push_back(EntryOf(stat, jolietLevel_));
        if (entries.size() > MaxImageFolderEntries)
            break;
    }
    iso9660_filelist_free(list);
    if (!self)
        broken("is not where its entry says");
    if (entries.size() > MaxImageFolderEntries)
        broken("holds more than " + std::to_string(MaxImageFolderEntries) + " entries");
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
    TFolder child{parent.Path + entry.Name + "/", sector, bytes, parent.Above};
    child.Above.push_back(parent.Sector);
    const auto broken = [&](const std::string &detail) {
        throw TFileError(TFileError::Broken, location_, "its folder " + child.Path + " " + detail);
    };
    if (std::find(child.Above.begin(), child.Above.end(), sector) != child.Above.end())
        broken("lies inside itself");
    if (bytes > MaxImageFolderBytes)
        broken("holds " + std::to_string(bytes) + " bytes of entries, more than "
               + std::to_string(MaxImageFolderBytes));
    if (sector + SectorsOf(bytes) > sectors_->SectorCount())
        broken("lies past the end of the image");
    return child;
}

std::shared_ptr<const TByteSource> TDiscImage::OpenEntry(const TEntry &entry, const fs::path &path) const
{
    // A file of the image: a run of its sectors (or a few runs), read where
    // they lie.
    class TImageFile : public TByteSource {
    public:
        TImageFile(std::shared_ptr<const TImageSectors> sectors, std::vector<std::pair<uint32_t, uint32_t>> extents,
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
        std::shared_ptr<const TImageSectors> sectors_;
        std::vector<std::pair<uint32_t, uint32_t>> extents_;
        fs::path path_;
        uint64_t size_ = 0;
    };

    for (const auto &[sector, bytes] : entry.Extents)
        if (bytes > 0 && sector + SectorsOf(bytes) > sectors_->SectorCount())
            throw TFileError(TFileError::Broken, path,
                             "its data lies past the end of the disc image (" + std::to_string(sectors_->SectorCount())
                                 + " sectors)");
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
