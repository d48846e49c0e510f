// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disc that is a folder: DBFile, bmp/ and avi/ as files of the system,
// read with positioned reads, looked up as LookUpDiscFile looks them up.
// No Qt.

#include "platform/Disc.h"

#include <sys/types.h>

class TFolderDisc : public TDisc {
public:
    // The folder must exist; throws TFileError (Missing, NotRegular when it
    // is no folder, Unreadable).
    explicit TFolderDisc(const std::filesystem::path &root);

    TDiscKind Kind() const override { return TDiscKind::Folder; }
    const std::filesystem::path &Location() const override { return root_; }
    std::shared_ptr<const TByteSource> OpenCatalog() const override;
    TDiscFile Open(TDiscFolder folder, const std::string &name) const override;

private:
    // Throws DiscGone when the folder is no longer where it was opened (it
    // was removed, renamed or replaced).
    void CheckPresent() const;

    std::filesystem::path root_;
    dev_t device_;
    ino_t inode_;
};
