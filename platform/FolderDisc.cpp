// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderDisc.h"

#include <sys/stat.h>

#include <cerrno>

namespace fs = std::filesystem;

// Serves a disc's catalog and files out of an ordinary folder. The constructor makes the path
// absolute, so a later change of working directory cannot redirect it, and keeps the folder's
// device and inode numbers. Opening the catalog or a file compares the path with that pair before
// anything is looked up.
TFolderDisc::TFolderDisc(const fs::path &root) : root_(fs::absolute(root))
{
    struct stat info {};
    if (::stat(root_.c_str(), &info) != 0)
        throw TFileError(errno == ENOENT || errno == ENOTDIR ? TFileError::Missing : TFileError::Unreadable, root_,
                         TFileKind::Missing, errno);
    if (!S_ISDIR(info.st_mode))
        throw TFileError(TFileError::NotRegular, root_, KindOfFile(root_));
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

void TFolderDisc::CheckPresent() const
{
    struct stat info {};
    // The path alone would accept another folder put in the same place; the device and inode pair
    // tells them apart.
    if (::stat(root_.c_str(), &info) != 0 || info.st_dev != device_ || info.st_ino != inode_)
        throw TFileError(TFileError::DiscGone, root_, TFileKind::Folder);
}

std::shared_ptr<const TByteSource> TFolderDisc::OpenCatalog() const
{
    CheckPresent();
    return std::make_shared<const TRegularFileSource>(root_ / "DBFile");
}

TDiscFile TFolderDisc::Open(TDiscFolder folder, const std::string &name) const
{
    CheckPresent();
    const TDiscFileLookup lookup = LookUpDiscFile(root_, folder, name);
    TDiscFile file{lookup.State, lookup.Kind, nullptr};
    // In any other state Source stays null.
    if (lookup.State == TDiscFileState::Found)
        file.Source = std::make_shared<const TRegularFileSource>(lookup.Path);
    return file;
}
