// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disc that is an ISO 9660 volume, read where it lies through a sector
// source, whatever kind of image holds the sectors: its volume descriptors
// and its folders' records are read here (Rock Ridge names when present,
// else Joliet names, else the ISO names without their ";1", as libiso9660
// translates them); a file is a run of sectors of the volume. No Qt.
//
// The image is outside input, and libiso9660's own folder reader trusts the
// lengths it finds in records and Rock Ridge entries (reading past its
// buffer), and cuts Joliet names of Japanese characters short: here every
// folder is checked against the image's size and a bound before it is read,
// every record and Rock Ridge entry against the bytes that hold it, a folder
// that lies inside itself or an ancestor is refused, and a file whose
// sectors lie past the image's end cannot be opened.

#include "platform/Disc.h"
#include "platform/ImageTree.h"
#include "platform/SectorSource.h"

#include <sys/types.h>

#include <memory>
#include <vector>

class TDiscImage : public TImageTree<TDiscImage> {
public:
    // The disc whose volume the sectors hold, its descriptors from 16
    // sectors past the source's VolumeStart() on; location is what the user
    // opened (the image, or its cue sheet), and the disc is gone when it or
    // the source's file is no longer there. Throws TFileError (the file
    // cannot be read, Broken: no ISO 9660 volume, a root folder out of
    // bounds).
    TDiscImage(const std::filesystem::path &location, std::shared_ptr<const TSectorSource> sectors);
    ~TDiscImage() override;

    struct TEntry;
    struct TFolder;
    using TListing = TImageListings<TEntry>::TListing;

private:
    friend class TImageTree<TDiscImage>;

    // Throws DiscGone when the image is no longer where it was opened.
    void CheckPresent() const;
    // Throws Broken when the folder is out of bounds or lies inside itself.
    void CheckFolder(const TFolder &folder) const;
    std::vector<uint8_t> FolderBytes(const TFolder &folder) const;
    bool HasRockRidge() const;
    // The entries of a folder, read once; the caller holds lock_.
    const TListing &List(const TFolder &folder) const;
    // The entry of the folder that a catalog's name component stands for,
    // looked up in the folder's folded index, made once; the caller holds
    // lock_.
    const TEntry *Find(const TFolder &folder, const std::string &component, TWantedKind want) const;
    // The folder an entry of `parent` is, checked.
    TFolder Child(const TFolder &parent, const TEntry &entry) const;
    // The entry a name ends at, when it is a regular file.
    TDiscFile OpenFile(const TFolder &folder, const TEntry &entry, const std::filesystem::path &path) const;
    std::shared_ptr<const TByteSource> OpenEntry(const TEntry &entry, const std::filesystem::path &path) const;

    // A file the disc is read from, as it was when the disc was opened.
    struct TWatchedFile {
        std::filesystem::path Path;
        dev_t Device;
        ino_t Inode;
    };

    std::shared_ptr<const TSectorSource> sectors_;
    std::vector<TWatchedFile> watched_;  // what the user opened, and the sectors' file

    bool rockRidge_ = false;  // names are the primary tree's Rock Ridge names
    int jolietLevel_ = 0;     // else the Joliet tree's, when above 0
    std::unique_ptr<TFolder> root_;
    mutable TImageListings<TEntry> listings_;  // by the folder's first sector
};
