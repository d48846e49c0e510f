// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc check DISC: what the program would stumble on in a disc (a
// folder or a disc image), one line each on standard output, then a summary
// line. Exit status 0 when nothing was found, 1 when anything was, 2 when
// the disc cannot be read at all. On a terminal, standard error shows the progress of a long check.
// It runs as a program of its own, sorvanto-disc-check (see
// tools/disc/CheckProgram.h): only it loads the picture decoders and libmpv.

#include "tools/disc/Command.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// Tells each problem as it is found, one line each, in catalog order, each naming the title's catalog
// index, the field and the file: a picture that is missing, no regular file
// or not decoded whole after unscrambling (title pictures as BMP, covers as
// JPEG; damaged, cut short or too large), a media file that is missing, no
// regular file, not of the format its name says, or that the program's
// player cannot play through, a blank line of a media list, a name that
// leaves its folder, a platform or genre code without a table entry, a text
// that does not decode as CP932, a file the disc cannot give (a damaged
// image). Returns the number told; titles is set to the number of titles.
// Memory stays that of the catalog: problems are not kept, nor more than a
// bounded number of the files' outcomes. Throws (a std::runtime_error) when
// the disc or its catalog cannot be read at all.
size_t CheckDisc(const std::filesystem::path &disc, const std::function<void(const std::string &problem)> &tell,
                 int *titles = nullptr);

inline constexpr const char *CheckUsage = "DISC";

int RunCheck(const TCommandArgs &args);
