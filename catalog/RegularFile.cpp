// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "catalog/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

// Turns a path into a descriptor of a regular file and reads from it at given offsets. The kind is
// checked by path before the open and again on the descriptor after it, since the path may lead
// elsewhere in between. Failures are thrown as TFileError, whose message is composed once, at
// construction. The source object owns its descriptor until destruction and takes its size once,
// so Size does not follow later growth of the file.
TFileKind KindOfMode(unsigned mode)
{
    static constexpr std::pair<unsigned, TFileKind> Kinds[] = {
        {S_IFREG, TFileKind::Regular}, {S_IFDIR, TFileKind::Folder},          {S_IFIFO, TFileKind::Fifo},
        {S_IFSOCK, TFileKind::Socket}, {S_IFCHR, TFileKind::CharacterDevice}, {S_IFBLK, TFileKind::BlockDevice},
    };
    for (const auto &[type, kind] : Kinds) {
        // The type bits form one value, not separate flags, so they are masked out and compared
        // whole: 0100644 gives 0100000, a regular file.
        if ((mode & S_IFMT) == type)
            return kind;
    }
    return TFileKind::Other;
}

namespace {

std::string Reason(TFileError::TProblem problem, TFileKind kind, int error, uintmax_t limit)
{
    switch (problem) {
    case TFileError::Missing: return "No such file or directory";
    case TFileError::NotRegular: return std::string("it is ") + FileKindName(kind) + ", not a regular file";
    case TFileError::Unreadable: return std::generic_category().message(error);
    case TFileError::TooLarge: return "it holds more than " + std::to_string(limit) + " bytes";
    case TFileError::Broken: return "it is damaged";
    case TFileError::DiscGone: return "the disc was removed, moved or deleted";
    }
    return {};
}

}  // namespace

TFileKind KindOfFile(const std::filesystem::path &path)
{
    struct stat info {};
    // Every failure of stat ends here, not just an absent path; errno is left as stat set it, for
    // the caller to tell them apart.
    if (::stat(path.c_str(), &info) != 0)
        return TFileKind::Missing;
    return KindOfMode(info.st_mode);
}

const char *FileKindName(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Missing: return "missing";
    case TFileKind::Regular: return "a regular file";
    case TFileKind::Folder: return "a folder";
    case TFileKind::Fifo: return "a FIFO (named pipe)";
    case TFileKind::Socket: return "a socket";
    case TFileKind::CharacterDevice: return "a character device";
    case TFileKind::BlockDevice: return "a block device";
    case TFileKind::Other: break;
    }
    return "a special file";
}

TFileError::TFileError(TProblem problem, const std::filesystem::path &path, TFileKind kind, int error, uintmax_t limit)
    : std::runtime_error("Cannot read " + path.string() + ": " + Reason(problem, kind, error, limit)), Problem(problem),
      Path(path), Kind(kind), Error(error), Limit(limit)
{
}

TFileError::TFileError(TProblem problem, const std::filesystem::path &path, const std::string &detail)
    : std::runtime_error("Cannot read " + path.string() + ": " + detail), Problem(problem), Path(path),
      Kind(TFileKind::Regular)
{
}

int OpenRegularFile(const std::filesystem::path &path)
{
    // Looked at before it is opened: opening a device may act on it.
    const TFileKind kind = KindOfFile(path);
    // Relies on errno still being that of the failed stat: ENOENT and ENOTDIR mean no such file,
    // while EACCES, say, becomes Unreadable.
    if (kind == TFileKind::Missing)
        throw TFileError(errno == ENOENT || errno == ENOTDIR ? TFileError::Missing : TFileError::Unreadable, path, kind,
                         errno);
    if (kind != TFileKind::Regular)
        throw TFileError(TFileError::NotRegular, path, kind);
    // Without blocking, should a FIFO have taken the file's place since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw TFileError(errno == ENOENT ? TFileError::Missing : TFileError::Unreadable, path, TFileKind::Regular,
                         errno);
    struct stat info {};
    // Asks the descriptor, not the path, so the answer holds for the very file that was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const TFileKind opened = KindOfMode(info.st_mode);
        ::close(fd);
        throw TFileError(TFileError::NotRegular, path, opened);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The caller now owns the descriptor and must close it.
    return fd;
}

TRegularFileSource::TRegularFileSource(const std::filesystem::path &path) : path_(path), fd_(OpenRegularFile(path))
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        // Saved first, because close may change errno; the close is needed here since no
        // destructor runs for an object whose constructor throws.
        const int error = errno;
        ::close(fd_);
        throw TFileError(TFileError::Unreadable, path, TFileKind::Regular, error);
    }
    size_ = static_cast<uint64_t>(info.st_size);
}

TRegularFileSource::~TRegularFileSource()
{
    ::close(fd_);
}

size_t TRegularFileSource::ReadAt(uint64_t offset, void *buffer, size_t size) const
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    size_t got = 0;
    // One pread may return less than asked, so reading goes on until the buffer is full or the
    // file ends; an interrupted call is retried. Asking 10 bytes at offset 95 of a 100-byte file
    // returns 5.
    while (got < size) {
        const ssize_t read = ::pread(fd_, bytes + got, size - got, static_cast<off_t>(offset + got));
        if (read > 0)
            got += static_cast<size_t>(read);
        else if (read == 0)
            break;
        else if (errno != EINTR)
            throw TFileError(TFileError::Unreadable, path_, TFileKind::Regular, errno);
    }
    return got;
}
