// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The disc's folders and its picture scramble, shared by the program and the
// disc tool. No Qt: plain files and bytes.

#include "catalog/RegularFile.h"
#include "platform/FoldedIndex.h"  // FoldCase, the rule names of the disc are compared by

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Every byte of a picture file on the disc is XORed with this mask.
constexpr uint8_t PictureScrambleMask = 0x5A;  // documented in README.md

// Scrambling and unscrambling are the same operation.
void ScrambleBytes(std::vector<uint8_t> &bytes);

enum class TDiscFolder { Bitmaps, Media };  // "bmp", "avi"

// Folder name on the disc for the kind of file.
const char *DiscFolderName(TDiscFolder folder);

// What became of a name looked up inside its folder.
enum class TDiscFileState { Found, Missing, LeavesFolder, NotRegular };

struct TDiscFileLookup {
    TDiscFileState State = TDiscFileState::Missing;
    std::filesystem::path Path;           // the file, when Found or NotRegular
    TFileKind Kind = TFileKind::Missing;  // what Path is
};

// Looks a file name read from the catalog up inside its folder below
// discRoot: '\' (and '/') separate folders; an absolute name, a ".." or an
// empty component, or a symbolic link that leads out of the folder, leaves
// the folder. Each component is taken by its exact name when that exists,
// otherwise by a name that differs only in the letter case of ASCII letters
// (discs mounted on Linux change case); each folder's names are read once
// and kept while the folder is unchanged. A name that is there but is no
// regular file (a folder, a FIFO, a device) is NotRegular. The folder itself
// must lie inside the disc: one that is a link leading out is missing. An
// empty name is Missing. Never throws.
TDiscFileLookup LookUpDiscFile(const std::filesystem::path &discRoot, TDiscFolder folder, const std::string &name);

// The found file of LookUpDiscFile, or empty when it is missing, no regular
// file, or the name would leave its folder.
std::optional<std::filesystem::path> ResolveDiscFile(const std::filesystem::path &discRoot, TDiscFolder folder,
                                                     const std::string &name);

// The folder components of a name from the catalog: split at '\' and '/'
// (never at the second byte of a CP932 double-byte character); empty when
// the name is empty or leaves its folder (absolute, "..", empty components).
std::optional<std::vector<std::string>> SplitDiscName(const std::string &name);

// True when the name itself would leave its folder (absolute, "..", empty
// components); symbolic links are not looked at.
bool LeavesDiscFolder(const std::string &name);

// True when the file, symbolic links followed, lies below the folder (not
// the folder itself); false when either does not exist.
bool LiesWithin(const std::filesystem::path &file, const std::filesystem::path &folder);

// The whole content of a regular file; throws TFileError naming the file
// and the reason: missing, no regular file (refused without waiting on it),
// unreadable, or holding more than maxBytes (nothing is allocated for such a
// file).
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path &file,
                                   uintmax_t maxBytes = std::numeric_limits<uintmax_t>::max());
