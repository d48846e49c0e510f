// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a disc of either kind, a folder or a disc image, by its path. No
// Qt.

#include "platform/Disc.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Opens the disc in a folder, or in a disc image, whatever its name, told by
// its content: a CHD holding a CD, a cue sheet with the file of its first
// data track, a CloneCD, Alcohol, Nero or cdrdao image (the last session's
// data track), a file holding an ISO 9660 volume (an .iso, a .bin given
// alone) in 2048-byte sectors or raw 2352- or 2448-byte MODE1 or MODE2
// sectors, or a pure UDF volume. The disc's
// files stay readable as long as the disc object or a file of it lives.
// Throws TFileError (missing, no regular file or folder, unreadable,
// damaged) or TDiscImageError (Archive for a zip, 7z, rar or compressed
// file). A path that is not there is taken for a disc folder, whose DBFile
// the error names, unless it has an image's name.
std::shared_ptr<const TDisc> OpenDisc(const std::filesystem::path &path);

// True when the regular file's content is that of a disc image: of a kind
// OpenDisc opens (it may still be damaged inside), or an archive or a
// volume OpenDisc refuses for what it is. Such a file is never a catalog.
// Never throws.
bool LooksLikeDiscImage(const std::filesystem::path &path);

// The extensions disc images go by, in lower case: .iso, .cue, .bin, .img,
// .chd, .ccd, .mds, .mdf, .nrg, .toc.
const std::vector<std::string> &DiscImageExtensions();

// True when the file's name ends in one of DiscImageExtensions, in any
// letter case.
bool HasDiscImageName(const std::filesystem::path &path);
