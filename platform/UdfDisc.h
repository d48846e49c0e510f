// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disc that is a pure UDF image (mkudffs, a DVD's file system without an
// ISO 9660 volume), read where it lies: the anchor (at sector 256, or at the
// volume's end), the volume
// descriptors it points at (the partition, the logical volume with its
// file set), the file set's root folder, and each folder's file identifiers
// and each file's entry with its extents. UDF 1.02 to 2.01 with one
// physical partition of 2048-byte blocks; the virtual, sparable and
// metadata partitions of later revisions and of written-once media are
// refused by name.
//
// libudf (libcdio) reads a UDF image only by its path, through libcdio's
// drivers, not from a sector source (so never from the data track of a CD
// image), and reads a file only from its start onwards; the reader here
// reads through a TSectorSource, any byte of a file at any time, from any
// thread.
//
// The image is outside input, as for TDiscImage: every descriptor is
// checked by its tag (identifier, checksum, its own location), every
// extent against the partition, folders against MaxImageFolderBytes and
// MaxImageFolderEntries, a folder inside itself is refused, and the names
// follow the disc's rules. No Qt.

#include "platform/Disc.h"
#include "platform/ImageTree.h"
#include "platform/SectorSource.h"

#include <sys/types.h>

#include <memory>
#include <vector>

// True when the source's volume recognition sequence (16 sectors after its
// volume start) names a UDF volume (NSR02 or NSR03) and no ISO 9660 one
// comes before it. Throws TFileError when the source cannot be read.
bool HoldsUdfVolume(const TSectorSource &source);

class TUdfDisc : public TImageTree<TUdfDisc> {
public:
    // location is what the user opened. Throws TFileError (Broken: no UDF
    // volume that can be read) or TDiscImageError (UnsupportedMode: a kind
    // of partition not read).
    TUdfDisc(const std::filesystem::path &location, std::shared_ptr<const TSectorSource> source);
    ~TUdfDisc() override;

    struct TNode;
    struct TEntry;
    using TListing = TImageListings<TEntry>::TListing;

private:
    friend class TImageTree<TUdfDisc>;

    void CheckPresent() const;
    // The file entry at a logical block of the partition, read and checked.
    TNode Node(uint32_t block, const std::string &path) const;
    // The entries of a folder, read once; the caller holds lock_.
    const TListing &List(const TNode &folder) const;
    // The entry of the folder that `component` names, as the folded index
    // chooses it (a folder, or else a file, or another kind to refuse);
    // the caller holds lock_.
    const TEntry *Find(const TNode &folder, const std::string &component, TWantedKind want) const;
    std::vector<uint8_t> Bytes(const TNode &node, uint64_t maxBytes) const;
    TNode Child(const TNode &parent, const TEntry &entry) const;
    // The entry of `folder` a name ends at, when its file entry says it
    // is a regular file.
    TDiscFile OpenFile(const TNode &folder, const TEntry &entry, const std::filesystem::path &path) const;
    std::shared_ptr<const TByteSource> OpenNode(const TNode &node, const std::filesystem::path &path) const;
    // Reads `size` bytes from a logical block of the partition on.
    void ReadBlocks(uint64_t block, void *into, size_t size, const std::filesystem::path &name) const;

    std::shared_ptr<const TSectorSource> sectors_;
    dev_t device_;
    ino_t inode_;
    uint64_t partitionStart_ = 0, partitionBlocks_ = 0;
    std::unique_ptr<TNode> root_;

    mutable TImageListings<TEntry> listings_;  // by the folder's entry block
};
