// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing an ISO 9660 image of a folder through libisofs: the disc tool's
// image command, the tests' images and the fuzz target's seed.

#include <ctime>
#include <filesystem>

struct TIsoImageOptions {
    int Level = 1;           // ISO 9660 level: 1 (8.3 names), 2 (31 characters) or 3 (files of several sections)
    bool Joliet = true;      // names as the folder has them, for readers of Joliet
    bool RockRidge = false;  // names and kinds of file as the folder has them, for POSIX readers
    // Every time the image records: the volume's times and every file's.
    std::time_t Time = 0;
};

// The time an image records when nothing else is asked for: SOURCE_DATE_EPOCH
// when it is set to a whole number, else 1 January 2000, 00:00 UTC. An image
// of the same folder is then the same, byte for byte.
std::time_t ReproducibleImageTime();

// Writes an image of everything below the folder (symbolic links are not
// followed) to outFile, whose name as the folder's files have it are CP932.
// Throws std::runtime_error with libisofs's reason.
void WriteIsoImage(const std::filesystem::path &folder, const std::filesystem::path &outFile,
                   const TIsoImageOptions &options);
