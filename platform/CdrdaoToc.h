// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cdrdao table of contents (.toc): the text that lists a session's tracks
// (TRACK and its mode), the files that hold them (FILE, AUDIOFILE,
// DATAFILE, with a start and a length), and their pregaps (PREGAP, START,
// SILENCE, ZERO). A data track read is MODE1 or MODE2_FORM1 (2048 bytes a
// sector), MODE1_RAW or MODE2_RAW (2352), with RW or RW_RAW subchannel data
// after each (96 bytes more), held by one file. No Qt.

#include "platform/TrackSectors.h"

#include <filesystem>
#include <vector>

// A table of 99 tracks with their CD-TEXT is a few dozen kilobytes.
constexpr uintmax_t MaxTocBytes = 256 * 1024;

// The tracks of the session the table describes. Every file it names must
// lie in its folder. Throws TFileError (a file cannot be read) or
// TDiscImageError (no table, a file outside the folder, a data track of
// another mode or of several files), naming the line.
std::vector<TImageTrack> ReadCdrdaoToc(const std::filesystem::path &toc);
