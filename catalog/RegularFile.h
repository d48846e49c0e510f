// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Opening a disc file as a regular file: a FIFO would block the reader for
// ever, a device or a folder holds no file data, so every other kind of
// file is refused before it is opened. Plain C++ and POSIX, no Qt.

#include "catalog/ByteSource.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

enum class TFileKind { Missing, Regular, Folder, Fifo, Socket, CharacterDevice, BlockDevice, Other };

// The kind of the file a path leads to (symbolic links followed).
TFileKind KindOfFile(const std::filesystem::path &path);
// The kind of file a POSIX mode (st_mode) says; a symbolic link is Other.
TFileKind KindOfMode(unsigned mode);
// "a folder", "a FIFO (named pipe)", ...
const char *FileKindName(TFileKind kind);

// A file that cannot be read as the program reads it. What() names the path
// and the reason in English; Problem, Kind and Error let the program say it
// in the user's words.
class TFileError : public std::runtime_error {
public:
    enum TProblem {
        Missing,
        NotRegular,
        Unreadable,
        TooLarge,
        Broken,    // what holds the file (a disc image) is damaged
        DiscGone,  // the disc was removed, moved or deleted since it was opened
    };

    TFileError(TProblem problem, const std::filesystem::path &path, TFileKind kind, int error = 0, uintmax_t limit = 0);
    // Broken: detail says what is wrong, in English.
    TFileError(TProblem problem, const std::filesystem::path &path, const std::string &detail);

    TProblem Problem;
    std::filesystem::path Path;
    TFileKind Kind;
    int Error = 0;        // errno, for Unreadable
    uintmax_t Limit = 0;  // bytes, for TooLarge
};

// Opens the path for reading and returns the descriptor (close-on-exec,
// blocking reads). Refuses at once, without waiting on it, anything that is
// not a regular file. Throws TFileError.
int OpenRegularFile(const std::filesystem::path &path);

// A regular file opened as OpenRegularFile opens it, read with positioned
// reads.
class TRegularFileSource : public TByteSource {
public:
    // Throws TFileError as OpenRegularFile does.
    explicit TRegularFileSource(const std::filesystem::path &path);
    ~TRegularFileSource() override;

    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override;
    const std::filesystem::path &Path() const override { return path_; }

private:
    std::filesystem::path path_;
    int fd_;
    uint64_t size_;
};
