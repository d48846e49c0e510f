// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DiscFiles.h"

#include "catalog/Cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The names of one folder by their folded form, each list in byte order.
using TFolderIndex = std::unordered_map<std::string, std::vector<std::string>>;

// Errors end the walk instead of throwing, so a folder that cannot be opened gives an empty index.
TFolderIndex ReadFolderIndex(const fs::path &folder)
{
    TFolderIndex index;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        index[FoldCase(name)].push_back(std::move(name));
    }
    for (auto &[folded, names] : index)
        std::sort(names.begin(), names.end());
    return index;
}

// Names that differ from `component` only in letter case, in byte order.
// A folder is read once and its index kept while its change time stays: a
// lookup of N names in a folder of M files costs about N + M.
std::vector<std::string> CaseVariants(const fs::path &folder, const std::string &component)
{
    struct TKept {
        dev_t Device;
        ino_t Inode;
        timespec Changed;
        TFolderIndex Index;
    };
    static std::mutex guard;
    static std::unordered_map<std::string, TKept> kept;
    constexpr size_t MaxKeptFolders = 64;

    struct stat info {};
    // Taken before the folder is read: a change made during the read then carries a later change
    // time than the one kept, and the next lookup reads the folder again.
    if (::stat(folder.c_str(), &info) != 0)
        return {};
    const std::lock_guard lock(guard);
    auto found = kept.find(folder.string());
    // The path alone proves nothing, since another disc may be mounted at the same place: device
    // and inode tell that apart, and adding, removing or renaming an entry moves the change time.
    const bool current = found != kept.end() && found->second.Device == info.st_dev
                         && found->second.Inode == info.st_ino && found->second.Changed.tv_sec == info.st_ctim.tv_sec
                         && found->second.Changed.tv_nsec == info.st_ctim.tv_nsec;
    if (!current) {
        if (kept.size() >= MaxKeptFolders)
            kept.clear();
        found = kept.insert_or_assign(folder.string(),
                                      TKept{info.st_dev, info.st_ino, info.st_ctim, ReadFolderIndex(folder)})
                    .first;
    }
    // The list is returned as a copy, made while the lock is held, since another thread may clear
    // or replace the index afterwards.
    const auto names = found->second.Index.find(FoldCase(component));
    return names == found->second.Index.end() ? std::vector<std::string>{} : names->second;
}

enum class TEntryKind { Folder, File };

struct TEntry {
    fs::path Path;
    TFileKind Kind;
};

// The entry of `folder` named `component`: exactly, or else the first name
// in byte order that differs only in letter case. A file is a regular file
// when one of the names is; otherwise the first entry of another kind (not
// a folder where a folder is wanted), for the caller to refuse.
std::optional<TEntry> FindEntry(const fs::path &folder, const std::string &component, TEntryKind want)
{
    std::optional<TEntry> otherKind;
    // True ends the search; an entry of the wrong kind is only remembered. Wanting the file
    // "95cm.avi" where "95CM.AVI" is a folder and "95Cm.avi" a regular file, the folder comes
    // first in byte order and goes to otherKind, then the regular file is returned.
    const auto take = [&](const fs::path &path) {
        const TFileKind kind = KindOfFile(path);
        if (kind == (want == TEntryKind::Folder ? TFileKind::Folder : TFileKind::Regular))
            return true;
        if (want == TEntryKind::File && kind != TFileKind::Missing && !otherKind)
            otherKind = TEntry{path, kind};
        return false;
    };
    if (take(folder / component))
        return TEntry{folder / component, want == TEntryKind::Folder ? TFileKind::Folder : TFileKind::Regular};
    for (const std::string &name : CaseVariants(folder, component))
        if (name != component && take(folder / name))
            return TEntry{folder / name, want == TEntryKind::Folder ? TFileKind::Folder : TFileKind::Regular};
    return otherKind;
}

}  // namespace

std::string FoldCase(const std::string &name)
{
    std::string folded = name;
    for (size_t i = 0; i < folded.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up compare as such. In the pair 0x83 0x41 the lead
        // byte skips 0x41, which on its own would be 'A' and become 0x61.
        const auto b = static_cast<uint8_t>(folded[i]);
        if (IsCp932LeadByte(b))
            ++i;
        else if (b >= 'A' && b <= 'Z')
            folded[i] = static_cast<char>(b - 'A' + 'a');
    }
    return folded;
}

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
    // System calls end a path at its first NUL, so a name holding one would open a different,
    // shorter name.
    if (name.empty() || name.find('\0') != std::string::npos)
        return {};
    const auto components = SplitDiscName(name);
    if (!components)
        return {TDiscFileState::LeavesFolder, {}};

    const auto base = FindEntry(discRoot, DiscFolderName(folder), TEntryKind::Folder);
    if (!base || !LiesWithin(base->Path, discRoot))
        return {};
    TEntry current = *base;
    for (size_t i = 0; i < components->size(); ++i) {
        const bool last = i + 1 == components->size();
        const auto entry = FindEntry(current.Path, (*components)[i], last ? TEntryKind::File : TEntryKind::Folder);
        if (!entry)
            return {};
        current = *entry;
    }
    // Measured against the bmp or avi folder, not the disc's root: a link in avi that leads to a
    // file in bmp leaves its folder, although it stays on the disc.
    if (!LiesWithin(current.Path, base->Path))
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
