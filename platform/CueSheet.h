// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cue sheet: the text that tells which file holds each track of a CD
// image and how its sectors are laid out. What places the first data track
// on the disc is read: FILE, TRACK, INDEX, PREGAP and POSTGAP. No Qt.
//
// The sheet is read here, not by libcdio's cue driver: that one reads the
// data from the .bin named like the sheet whatever its FILE lines say, opens
// it without looking at what it is (a FIFO would block), and places the
// tracks of a sheet of several FILEs wrongly.
//
// Sheets come as people have them: with a UTF-8 byte order mark, CRLF line
// ends, keywords in any letter case, written on Windows (a FILE naming a
// path of that machine, the name in CP932) or elsewhere.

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
    TTrackPlace Place;           // from its INDEX 01 to the next track of its file
    int Line = 0;                // of its TRACK, for messages
};

// The file a descriptor (a cue sheet, a .toc, an .mds) names on a line of it
// (0: none to name), inside the descriptor's folder: by the path it names
// below the folder, else by its bare name in the folder, each in any letter
// case, as written or converted between CP932 and UTF-8. A name that leads
// out of the folder (absolute, a drive letter, "..", a link out) is only
// ever taken by its bare name. Throws TDiscImageError (OutsideFolder) or
// TFileError (Missing).
std::filesystem::path NamedFile(const std::filesystem::path &sheet, const std::string &name, int line = 0);

// Reads the sheet and finds its first data track: MODE1 or MODE2 of 2048,
// 2352 or 2448 bytes a sector, anywhere in its file, the files and tracks
// before it placing it on the disc. A FILE is looked for inside the sheet's
// folder only: by the path it names, else by its bare name (the path of the
// machine the sheet was written on), each in any letter case, in the
// sheet's text as it is or converted between CP932 and UTF-8, whichever
// names a file. Throws TFileError (the sheet or a file it needs missing, no
// regular file, unreadable) or TDiscImageError (no cue sheet; a line that
// cannot be read, CueSheetLine with its number; no data track; another
// mode; a file outside the folder).
TCueDataTrack ReadCueSheet(const std::filesystem::path &sheet);

// True when the bytes begin as a cue sheet does: after blanks, a byte order
// mark and REM lines, a FILE, CATALOG, CDTEXTFILE, PERFORMER, TITLE,
// SONGWRITER or TRACK line, in any letter case.
bool LooksLikeCueSheet(const std::string &start);
