// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DiscFiles.h"

#include "catalog/Cp932.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace fs = std::filesystem;

// Turns names from the catalog into files below a disc folder, and reads or unscrambles their
// bytes. LookUpDiscFile splits the name with SplitDiscName, then walks down one component at a
// time with FindEntry, which falls back on CaseVariants when the exact name does not serve.
// LiesWithin judges the path reached only after the walk, because symbolic links show their target
// only on the real file system. The folder indexes behind CaseVariants are shared by all threads
// under one lock.
void ScrambleBytes(std::vector<uint8_t> &bytes)
{
    for (uint8_t &byte : bytes)
        byte ^= PictureScrambleMask;
}

const char *DiscFolderName(TDiscFolder folder)
{
    return folder == TDiscFolder::Bitmaps ? "bmp" : "avi";
}

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The entries of one folder as one reading of it found them: names, kinds
// as the folder tells them (no call per entry), and the folded index.
struct TFolderListing {
    dev_t Device;
    ino_t Inode;
    timespec Changed;
    std::vector<std::string> Names;
    std::vector<unsigned char> Types;  // dirent's d_type
    TFoldedIndex Index;
};

std::shared_ptr<const TFolderListing> ReadFolderListing(const fs::path &folder, const struct stat &info)
{
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return nullptr;
    auto read = std::make_shared<TFolderListing>();
    read->Device = info.st_dev;
    read->Inode = info.st_ino;
    read->Changed = info.st_ctim;
    // glibc's readdir is safe on a stream of its own, which this is.
    while (const dirent *entry = ::readdir(listing)) {  // NOLINT(concurrency-mt-unsafe)
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        read->Names.emplace_back(entry->d_name);
        read->Types.push_back(entry->d_type);
    }
    ::closedir(listing);
    read->Index = TFoldedIndex(read->Names);
    return read;
}

// The folder's listing, read once and kept while its change time stays: a
// lookup of N names in a folder of M files costs about N + M. Empty when
// the folder cannot be listed.
std::shared_ptr<const TFolderListing> FolderListing(const fs::path &folder)
{
    static std::mutex guard;
    static std::unordered_map<std::string, std::shared_ptr<const TFolderListing>> kept;
    constexpr size_t MaxKeptFolders = 64;

    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return nullptr;
    const std::lock_guard lock(guard);
    auto found = kept.find(folder.string());
    const bool current = found != kept.end() && found->second->Device == info.st_dev
                         && found->second->Inode == info.st_ino && found->second->Changed.tv_sec == info.st_ctim.tv_sec
                         && found->second->Changed.tv_nsec == info.st_ctim.tv_nsec;
    if (current)
        return found->second;
    if (kept.size() >= MaxKeptFolders)
        kept.clear();
    auto listing = ReadFolderListing(folder, info);
    if (listing)
        kept.insert_or_assign(folder.string(), listing);
    return listing;
}

TFileKind KindOfType(unsigned char type)
{
    switch (type) {
    case DT_REG: return TFileKind::Regular;
    case DT_DIR: return TFileKind::Folder;
    case DT_FIFO: return TFileKind::Fifo;
    case DT_SOCK: return TFileKind::Socket;
    case DT_CHR: return TFileKind::CharacterDevice;
    case DT_BLK: return TFileKind::BlockDevice;
    default: return TFileKind::Other;
    }
}

struct TEntry {
    fs::path Path;
    TFileKind Kind;
};

// The entry of `folder` that `component` stands for, as the folded index
// chooses it. A symbolic link (or an entry the folder does not tell the kind
// of) is followed to learn its kind, and sets `linked`: the caller then
// makes sure the file lies where it should.
std::optional<TEntry> FindEntry(const fs::path &folder, const std::string &component, TWantedKind want, bool &linked)
{
    if (component == ".") {
        linked = true;  // the folder itself: never a file inside it
        return TEntry{folder / component, TFileKind::Folder};
    }
    const auto listing = FolderListing(folder);
    if (!listing) {
        // Searchable but not listable: only the exact name can be found.
        linked = true;
        const TFileKind kind = KindOfFile(folder / component);
        const bool fits = kind == (want == TWantedKind::Folder ? TFileKind::Folder : TFileKind::Regular);
        if (fits || (want == TWantedKind::File && kind != TFileKind::Missing))
            return TEntry{folder / component, kind};
        return std::nullopt;
    }
    const auto followed = [&](size_t entry) {
        return listing->Types[entry] == DT_LNK || listing->Types[entry] == DT_UNKNOWN;
    };
    const auto chosen = listing->Index.Choose(component, want, [&](size_t entry) {
        return followed(entry) ? KindOfFile(folder / listing->Names[entry]) : KindOfType(listing->Types[entry]);
    });
    if (!chosen)
        return std::nullopt;
    linked = linked || followed(chosen->Entry);
    return TEntry{folder / listing->Names[chosen->Entry], chosen->Kind};
}

}  // namespace

bool LiesWithin(const fs::path &file, const fs::path &folder)
{
    std::error_code ec;
    const fs::path realFile = fs::canonical(file, ec);
    if (ec)
        return false;
    const fs::path realFolder = fs::canonical(folder, ec);
    if (ec)
        return false;
    const fs::path relative = realFile.lexically_relative(realFolder);
    // Compared by components, not as text: seen from /disc/bmp, the file /disc/bmp2/x is
    // "../bmp2/x" and is refused, though the two paths share their first characters. A result of
    // "." is the folder itself.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::optional<std::vector<std::string>> SplitDiscName(const std::string &name)
{
    const bool drivePrefix = name.size() >= 2 && name[1] == ':'
                             && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.empty() || IsSeparator(name.front()) || drivePrefix)
        return std::nullopt;
    // Starting with one empty component makes a doubled or trailing separator leave an empty one
    // behind: "a\" gives "a" and "", which is refused below.
    std::vector<std::string> components(1);
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<uint8_t>(name[i]);
        if (IsSeparator(name[i])) {
            components.emplace_back();
            continue;
        }
        components.back() += name[i];
        if (IsCp932LeadByte(b) && i + 1 < name.size())  // its second byte may be 0x5C
            components.back() += name[++i];
    }
    const bool leaves =
        std::any_of(components.begin(), components.end(), [](const std::string &c) { return c.empty() || c == ".."; });
    if (leaves)
        return std::nullopt;
    return components;
}

bool LeavesDiscFolder(const std::string &name)
{
    // SplitDiscName returns nothing for an empty name too, but such a name leads nowhere and so
    // does not leave the folder.
    return !name.empty() && !SplitDiscName(name);
}

TDiscFileLookup LookUpDiscFile(const fs::path &discRoot, TDiscFolder folder, const std::string &name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return {};
    const auto components = SplitDiscName(name);
    if (!components)
        return {TDiscFileState::LeavesFolder, {}};

    // Entries that are no links lie where their names say: only a path
    // through a link is resolved to see where it leads.
    bool baseLinked = false;
    const auto base = FindEntry(discRoot, DiscFolderName(folder), TWantedKind::Folder, baseLinked);
    if (!base || (baseLinked && !LiesWithin(base->Path, discRoot)))
        return {};
    TEntry current = *base;
    bool linked = false;
    for (size_t i = 0; i < components->size(); ++i) {
        const bool last = i + 1 == components->size();
        const auto entry =
            FindEntry(current.Path, (*components)[i], last ? TWantedKind::File : TWantedKind::Folder, linked);
        if (!entry)
            return {};
        current = *entry;
    }
    if (linked && !LiesWithin(current.Path, base->Path))
        return {TDiscFileState::LeavesFolder, {}};
    const TDiscFileState state =
        current.Kind == TFileKind::Regular ? TDiscFileState::Found : TDiscFileState::NotRegular;
    return {state, current.Path, current.Kind};
}

std::optional<fs::path> ResolveDiscFile(const fs::path &discRoot, TDiscFolder folder, const std::string &name)
{
    TDiscFileLookup lookup = LookUpDiscFile(discRoot, folder, name);
    if (lookup.State != TDiscFileState::Found)
        return std::nullopt;
    return std::move(lookup.Path);
}

std::vector<uint8_t> ReadWholeFile(const fs::path &file, uintmax_t maxBytes)
{
    const int fd = OpenRegularFile(file);
    // Each failure after the open goes through here, so the descriptor is closed before the throw.
    // The error number comes in as an argument because close may change errno.
    const auto fail = [&](TFileError::TProblem problem, int error) {
        ::close(fd);
        throw TFileError(problem, file, TFileKind::Regular, error, maxBytes);
    };
    std::vector<uint8_t> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        // Refuses a file known to be too large before anything is reserved for it.
        if (static_cast<uintmax_t>(info.st_size) > maxBytes)
            fail(TFileError::TooLarge, 0);
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    // The limit is checked again for each chunk: with maxBytes 100000 and 65536 bytes already
    // held, 34464 are left, and a chunk of 40000 is refused.
    uint8_t chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before it got any data; nothing is lost by trying
            // again.
            if (errno == EINTR)
                continue;
            fail(TFileError::Unreadable, errno);
        }
        // The size told by fstat may be wrong (a file that grows, a special file).
        if (static_cast<uintmax_t>(n) > maxBytes - bytes.size())
            fail(TFileError::TooLarge, 0);
        // Reached only when the chunk fits, so bytes.size() stays within maxBytes and the
        // subtraction above cannot wrap around.
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}
