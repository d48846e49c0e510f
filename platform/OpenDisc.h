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

// Opens the disc in a folder, or in a disc image: a .cue sheet with the file
// of its first data track (MODE1/2048, MODE1/2352 or MODE2/2352), or any
// other file holding an ISO 9660 volume (an .iso, a .bin given alone) in
// 2048-byte sectors or raw 2352-byte MODE1 or MODE2 sectors. The disc's
// files stay readable as long as the disc object or a file of it lives.
// Throws TFileError (missing, no regular file or folder, unreadable,
// damaged) or TDiscImageError. A path that is not there is taken for a disc
// folder, whose DBFile the error names, unless it has an image's name.
std::shared_ptr<const TDisc> OpenDisc(const std::filesystem::path &path);

// True when the file holds, by its content, an image of a kind OpenDisc
// reads: an ISO 9660 or UDF volume, a media descriptor, a CloneCD control
// file, a Nero image. Throws TFileError when it cannot be read.
bool HoldsDiscImage(const std::filesystem::path &file);

// The extensions disc images go by, in lower case: .iso, .cue, .bin, .img.
const std::vector<std::string> &DiscImageExtensions();

// True when the file's name ends in one of DiscImageExtensions, in any
// letter case.
bool HasDiscImageName(const std::filesystem::path &path);
