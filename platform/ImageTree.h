// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers of an image's folder tree (TDiscImage for ISO 9660,
// TUdfDisc for UDF) share: the bounds of a folder, the listings of the
// folders read so far with their folded indexes, and the walk of a
// catalog's name down the tree. No Qt.

#include "platform/Disc.h"
#include "platform/FoldedIndex.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// A folder of an image holding more bytes of entries than this is refused
// unread (a folder of 100,000 short names needs about 5 MB).
constexpr uint32_t MaxImageFolderBytes = 8 * 1024 * 1024;
// ... and one holding more entries than this.
constexpr size_t MaxImageFolderEntries = 65536;

// The listings of an image's folders, each read once and kept by the block
// that names the folder (its first sector, its file entry's block), with
// the folded index of its names (Entry::Key) made on its first lookup. What is kept stays within a few times the
// largest folder's. The reader holds its lock around every call.
template <class Entry>
class TImageListings {
public:
    using TListing = std::vector<Entry>;

    // The folder's listing, when it is kept.
    const TListing *Known(uint32_t folder) const
    {
        const auto known = listings_.find(folder);
        return known == listings_.end() ? nullptr : &known->second;
    }

    // Keeps the listing just read of a folder.
    const TListing &Keep(uint32_t folder, TListing entries)
    {
        if (listed_ + entries.size() > 4 * MaxImageFolderEntries) {
            listings_.clear();
            indexes_.clear();
            listed_ = 0;
        }
        listed_ += entries.size();
        return listings_.emplace(folder, std::move(entries)).first->second;
    }

    // The entry of the folder's listing that a catalog's name component
    // stands for, as its folded index chooses it by the kinds `kindOf`
    // tells; null when there is none.
    template <class KindOf>
    const Entry *Find(uint32_t folder, const TListing &listing, const std::string &component, TWantedKind want,
                      KindOf kindOf)
    {
        auto index = indexes_.find(folder);
        if (index == indexes_.end()) {
            std::vector<std::string> keys;
            keys.reserve(listing.size());
            for (const Entry &entry : listing)
                keys.push_back(entry.Key);
            index = indexes_.emplace(folder, TFoldedIndex(keys)).first;
        }
        const auto chosen =
            index->second.Choose(component, want, [&](size_t entry) -> TFileKind { return kindOf(listing[entry]); });
        return chosen ? &listing[chosen->Entry] : nullptr;
    }

private:
    std::unordered_map<uint32_t, TListing> listings_;
    std::unordered_map<uint32_t, TFoldedIndex> indexes_;
    size_t listed_ = 0;
};

// The base of a reader of an image's folder tree (Tree, the reader itself,
// which befriends it): the catalog and the files of the disc are found by
// one walk of a name down the tree. Tree has CheckPresent(), its root_
// folder, Find(folder, component, want) and Child(parent, entry) for its
// Folder and its Entry (whose Shown name is the path's component), and
// OpenFile(folder, entry, path), which opens the entry a walk ends at or
// says why not: a reader alone knows a file's kind (an ISO 9660 record tells
// it, a UDF entry's kind is known only once its file entry is read).
template <class Tree>
class TImageTree : public TDisc {
public:
    TDiscKind Kind() const override { return TDiscKind::Image; }
    const std::filesystem::path &Location() const override { return location_; }

    std::shared_ptr<const TByteSource> OpenCatalog() const override
    {
        const Tree &tree = static_cast<const Tree &>(*this);
        tree.CheckPresent();
        const std::lock_guard lock(lock_);
        const auto *entry = tree.Find(*tree.root_, "DBFile", TWantedKind::File);
        if (!entry)
            throw TFileError(TFileError::Missing, location_ / "DBFile", TFileKind::Missing, ENOENT);
        const std::filesystem::path path = location_ / entry->Shown;
        TDiscFile file = tree.OpenFile(*tree.root_, *entry, path);
        if (file.State != TDiscFileState::Found)
            throw TFileError(TFileError::NotRegular, path, file.Kind);
        return std::move(file.Source);
    }

    TDiscFile Open(TDiscFolder folder, const std::string &name) const override
    {
        if (name.empty() || name.find('\0') != std::string::npos)
            return {};
        const auto components = SplitDiscName(name);
        if (!components)
            return {TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr};
        const Tree &tree = static_cast<const Tree &>(*this);
        tree.CheckPresent();
        const std::lock_guard lock(lock_);
        const auto *base = tree.Find(*tree.root_, DiscFolderName(folder), TWantedKind::Folder);
        if (!base)
            return {};
        std::filesystem::path path = location_ / base->Shown;
        auto current = tree.Child(*tree.root_, *base);
        for (size_t i = 0; i + 1 < components->size(); ++i) {
            const auto *entry = tree.Find(current, (*components)[i], TWantedKind::Folder);
            if (!entry)
                return {};
            path /= entry->Shown;
            current = tree.Child(current, *entry);
        }
        const auto *entry = tree.Find(current, components->back(), TWantedKind::File);
        if (!entry)
            return {};
        path /= entry->Shown;
        return tree.OpenFile(current, *entry, path);
    }

protected:
    explicit TImageTree(const std::filesystem::path &location) : location_(std::filesystem::absolute(location)) {}

    std::filesystem::path location_;  // what the user opened, absolute
    mutable std::mutex lock_;         // the listings are read and kept by one thread at a time
};
