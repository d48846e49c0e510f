// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// sorvanto-disc build SOURCE.json OUTDIR: a disc from its authoring source.

#include "tools/disc/Command.h"

#include <filesystem>

inline constexpr const char *BuildUsage = "SOURCE.json OUTDIR";

int RunBuild(const TCommandArgs &args);

// Writes outDir/DBFile from the source file, the pictures it names from the
// source's bmp/ folder into outDir/bmp/ scrambled, and the media files from
// its avi/ folder into outDir/avi/ as they are. The disc is written into a
// temporary folder beside outDir and takes outDir's place only when complete;
// an existing outDir is replaced only when it is a disc (it holds a DBFile)
// or empty. Throws std::runtime_error with a message for the author.
void BuildDisc(const std::filesystem::path &sourceFile, const std::filesystem::path &outDir);
