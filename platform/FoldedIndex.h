// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The names of one folder of a disc, a folder of the system or one inside a
// disc image, as the catalog's names find them: exactly, or else by a name
// that differs only in the letter case of ASCII letters (discs mounted on
// Linux change case). Made once per folder, so that a lookup costs the same
// whatever the folder holds. No Qt.

#include "catalog/RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The name with its ASCII letters in lower case, the form in which names
// that differ only in letter case are equal; the second byte of a CP932
// double-byte character is kept, since it may lie in the range of the
// letters.
std::string FoldCase(const std::string &name);

enum class TWantedKind { Folder, File };

struct TChosenEntry {
    size_t Entry;    // its number among the names the index was made of
    TFileKind Kind;  // what it is: the wanted kind, or for a file, another one to refuse
};

class TFoldedIndex {
public:
    TFoldedIndex() = default;
    // names[i] is the name of entry i.
    explicit TFoldedIndex(const std::vector<std::string> &names);

    // The entry `component` names: the first of those named exactly so, then
    // of the others whose names differ only in letter case, in byte order,
    // that is of the wanted kind (a regular file for File), as kindOf tells
    // it. A File that none is: the first entry of another kind (not Missing,
    // as a dangling link is), for the caller to refuse. Empty when none is.
    std::optional<TChosenEntry> Choose(const std::string &component, TWantedKind want,
                                       const std::function<TFileKind(size_t entry)> &kindOf) const;

private:
    struct TNamed {
        std::string Name;
        uint32_t Entry;
    };
    // By the folded name; each list in byte order of the names, then in the
    // order of the entries.
    std::unordered_map<std::string, std::vector<TNamed>> byFolded_;
};
