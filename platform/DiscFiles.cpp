#include "platform/DiscFiles.h"

#include "catalog/Cp932.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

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

// ASCII letters folded to lower case; the second byte of a double-byte
// character is kept, since it may lie in the range of the letters.
std::string FoldCase(const std::string &name)
{
    std::string folded = name;
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto b = static_cast<uint8_t>(folded[i]);
        if (IsCp932LeadByte(b))
            ++i;
        else if (b >= 'A' && b <= 'Z')
            folded[i] = static_cast<char>(b - 'A' + 'a');
    }
    return folded;
}

enum class TEntryKind { Folder, File };

bool IsKind(const fs::path &path, TEntryKind kind)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec)
        return false;
    return kind == TEntryKind::Folder ? fs::is_directory(status) : fs::is_regular_file(status);
}

// The entry of `folder` named `component`: exactly, or else the first name in
// byte order that differs only in letter case.
std::optional<fs::path> FindEntry(const fs::path &folder, const std::string &component, TEntryKind kind)
{
    if (IsKind(folder / component, kind))
        return folder / component;
    const std::string wanted = FoldCase(component);
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entryName = it->path().filename().string();
        if (FoldCase(entryName) == wanted && (!best || entryName < *best) && IsKind(it->path(), kind))
            best = entryName;
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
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
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

std::optional<std::vector<std::string>> SplitDiscName(const std::string &name)
{
    const bool drivePrefix = name.size() >= 2 && name[1] == ':'
                             && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name.empty() || IsSeparator(name.front()) || drivePrefix)
        return std::nullopt;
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
    return !name.empty() && !SplitDiscName(name);
}

TDiscFileLookup LookUpDiscFile(const fs::path &discRoot, TDiscFolder folder, const std::string &name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return {};
    const auto components = SplitDiscName(name);
    if (!components)
        return {TDiscFileState::LeavesFolder, {}};

    const auto base = FindEntry(discRoot, DiscFolderName(folder), TEntryKind::Folder);
    if (!base)
        return {};
    fs::path current = *base;
    for (size_t i = 0; i < components->size(); ++i) {
        const bool last = i + 1 == components->size();
        const auto entry = FindEntry(current, (*components)[i], last ? TEntryKind::File : TEntryKind::Folder);
        if (!entry)
            return {};
        current = *entry;
    }
    if (!LiesWithin(current, *base))
        return {TDiscFileState::LeavesFolder, {}};
    return {TDiscFileState::Found, current};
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
    const auto fail = [&file](int error) {
        throw std::runtime_error("Cannot read " + file.string() + ": " + std::generic_category().message(error));
    };
    const auto tooLarge = [&file, maxBytes](int fd) {
        ::close(fd);
        throw std::runtime_error("Cannot read " + file.string() + ": it holds more than " + std::to_string(maxBytes)
                                 + " bytes");
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    std::vector<uint8_t> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        if (static_cast<uintmax_t>(info.st_size) > maxBytes)
            tooLarge(fd);
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    uint8_t chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        // The size told by fstat may be wrong (a file that grows, a special file).
        if (static_cast<uintmax_t>(n) > maxBytes - bytes.size())
            tooLarge(fd);
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}
