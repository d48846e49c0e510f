// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cue sheet: the text that tells which file holds each track of a CD
// image and how its sectors are laid out. Only what finds the first data
// track is read: FILE, TRACK and INDEX. No Qt.
//
// The sheet is read here, not by libcdio's cue driver: that one reads the
// data from the .bin named like the sheet whatever its FILE lines say, opens
// it without looking at what it is (a FIFO would block), and places the
// tracks of a sheet of several FILEs wrongly.

#include "platform/ImageSectors.h"

#include <filesystem>
#include <string>

// A cue sheet larger than this is no cue sheet: one of 99 tracks is a few
// kilobytes.
constexpr uintmax_t MaxCueSheetBytes = 64 * 1024;

// The first data track of a sheet.
struct TCueDataTrack {
    std::filesystem::path File;  // absolute, inside the sheet's folder, a regular file
    TSectorLayout Layout;        // as the sheet declares it
};

// The file a descriptor (a cue sheet, a .toc, an .mds) names, below the
// descriptor's folder. Names that would leave it (absolute, "..", a link
// leading out) are refused: throws TDiscImageError (OutsideFolder).
std::filesystem::path NamedFile(const std::filesystem::path &sheet, const std::string &name);

// Reads the sheet and finds its first data track, which must begin its file
// (its INDEX 01 at 00:00:00, no track before it in the file) and be MODE1/2048,
// MODE1/2352 or MODE2/2352. Every file the sheet names must lie in the
// sheet's folder. Throws TFileError (the sheet or the data track's file
// missing, no regular file, unreadable) or TDiscImageError (no cue sheet, no
// data track, another mode, another layout, a file outside the folder).
TCueDataTrack ReadCueSheet(const std::filesystem::path &sheet);
