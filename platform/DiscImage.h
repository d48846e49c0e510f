// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disc that is an ISO 9660 image, read where it lies through a
// TSectorSource: its volume descriptors (a Joliet one told by its escape
// sequence) and its folders' records are read here (Rock Ridge names when
// present, else Joliet names converted by libcdio, else the ISO names
// without their ";1", as libiso9660 translates them); a file is a run of
// sectors of the volume. No Qt.
//
// The image is outside input, and libiso9660's own folder reader trusts the
// lengths it finds in records and Rock Ridge entries (reading past its
// buffer), and cuts Joliet names of Japanese characters short: here every
// folder is checked against the image's size and a bound before it is read,
// every record and Rock Ridge entry against the bytes that hold it, a folder
// that lies inside itself or an ancestor is refused, and a file whose
// sectors lie past the image's end cannot be opened.

#include "platform/Disc.h"
#include "platform/SectorSource.h"

#include <sys/types.h>

#include <mutex>
#include <unordered_map>

// A folder of an image holding more bytes of entries than this is refused
// unread (a folder of 100,000 short names needs about 5 MB).
constexpr uint32_t MaxImageFolderBytes = 8 * 1024 * 1024;
// ... and one holding more entries than this.
constexpr size_t MaxImageFolderEntries = 65536;

class TDiscImage : public TDisc {
public:
    // The disc whose volume the source holds, its descriptors 16 sectors
    // after the source's VolumeStart() (the primary one, and a Joliet one,
    // told by its escape sequence, among those after it); location is what
    // the user opened (the image, its cue sheet or descriptor). Throws
    // TFileError (the image cannot be read, Broken: no volume that can be
    // read, a root folder out of bounds).
    TDiscImage(const std::filesystem::path &location, std::shared_ptr<const TSectorSource> source);
    ~TDiscImage() override;

    TDiscKind Kind() const override { return TDiscKind::Image; }
    const std::filesystem::path &Location() const override { return location_; }
    std::shared_ptr<const TByteSource> OpenCatalog() const override;
    TDiscFile Open(TDiscFolder folder, const std::string &name) const override;

    struct TEntry;
    struct TFolder;
    using TListing = std::vector<TEntry>;

private:
    // Throws DiscGone when the image is no longer where it was opened.
    void CheckPresent() const;
    // Throws Broken when the folder is out of bounds or lies inside itself.
    void CheckFolder(const TFolder &folder) const;
    std::vector<uint8_t> FolderBytes(const TFolder &folder) const;
    bool HasRockRidge() const;
    // The entries of a folder, read once; the caller holds lock_.
    const TListing &List(const TFolder &folder) const;
    // The folder an entry of `parent` is, checked.
    TFolder Child(const TFolder &parent, const TEntry &entry) const;
    std::shared_ptr<const TByteSource> OpenEntry(const TEntry &entry, const std::filesystem::path &path) const;

    std::filesystem::path location_;
    std::shared_ptr<const TSectorSource> sectors_;
    dev_t device_;
    ino_t inode_;

    mutable std::mutex lock_;  // the listings are read and kept by one thread at a time
    bool rockRidge_ = false;   // names are the primary tree's Rock Ridge names
    int jolietLevel_ = 0;      // else the Joliet tree's, when above 0
    std::unique_ptr<TFolder> root_;
    mutable std::unordered_map<uint32_t, TListing> listings_;  // by the folder's first sector
    mutable size_t listedEntries_ = 0;
};
