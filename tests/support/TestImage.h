// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Disc images made by the tests: an ISO 9660 image of a folder through
// libisofs, the same volume as raw 2352-byte CD sectors (written here, sync
// pattern, header and user data; EDC and ECC left zero, as the reader does
// not check them), and cue sheets.

#include "platform/ImageSectors.h"
#include "tools/disc/ImageWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// An image of the folder: ISO level 1 with Joliet names unless told.
void WriteTestImage(const std::filesystem::path &folder, const std::filesystem::path &image,
                    const TIsoImageOptions &options = {1, true, false, 0});

// A number below 100 in binary-coded decimal, as CD headers and tables hold it.
uint8_t Bcd(uint64_t value);
// The head of a raw sector of the layout (MODE1 or MODE2 form 1) that is the
// disc's sector `address`: the sync pattern, the header's minute, second and
// frame (after the two seconds of lead-in) and mode, and a MODE2 subheader.
void PutRawSectorHead(uint8_t *sector, const TSectorLayout &layout, uint64_t address);

// The 2048-byte sectors of `iso` rewritten as raw MODE1 or MODE2 (form 1)
// sectors into `bin`; a cooked layout copies the sectors as they are.
void WriteRawImage(const std::filesystem::path &iso, const std::filesystem::path &bin, const TSectorLayout &layout);

// A cue sheet of one data track in `binName`, declared as `mode`
// ("MODE1/2352"), then the lines of `more` (more tracks, for instance).
void WriteCueSheet(const std::filesystem::path &sheet, const std::string &binName, const std::string &mode,
                   const std::string &more = {});

// Runs an image tool as people do (genisoimage, xorriso, chdman, ...), found
// on PATH, its output discarded; throws naming the command when it fails.
// Tests make images with the real tools wherever a tool can make the case.
void RunImageTool(const std::vector<std::string> &command);

// A whole file's bytes, and writing them back.
std::vector<uint8_t> FileBytes(const std::filesystem::path &file);
void WriteFileBytes(const std::filesystem::path &file, const std::vector<uint8_t> &bytes);

// The first sector and the size of the directory record named `name` (as
// the primary volume names it, "DBFILE.;1") in the folder that begins at
// sector `folderSector` of an ISO image's bytes; throws when there is none.
// Tests rewrite records in place to make images broken on purpose.
struct TRecordAt {
    size_t Offset = 0;  // of the record in the image's bytes
    uint32_t Sector = 0, Size = 0;
};
TRecordAt FindDirectoryRecord(const std::vector<uint8_t> &image, uint32_t folderSector, const std::string &name);
// Writes a both-byte-order 32-bit number (ISO 9660's 7.3.3) at offset.
void PutBothEndian(std::vector<uint8_t> &image, size_t offset, uint32_t value);
// The sector of the primary volume's root folder.
uint32_t RootFolderSector(const std::vector<uint8_t> &image);
// Fills the one-sector folder at folderSector past its own records with
// records of a one-letter name, up to its last `tail` bytes (fewer than 34),
// which begin a record of that length: a record in the last bytes of a full
// folder, whose name length lies past the folder's end.
void FillFolderToItsEnd(std::vector<uint8_t> &image, uint32_t folderSector, size_t tail);
// Gives the folder `folderName` of the folder at parentSector new entries:
// a folder at the end of the image holding "." and "..", then a file record
// for each name that points at the same data (fileSector, fileSize).
// libisofs would take minutes to write a folder of 100,000 names.
void ReplaceFolderEntries(std::vector<uint8_t> &image, uint32_t parentSector, const std::string &folderName,
                          const std::vector<std::string> &names, uint32_t fileSector, uint32_t fileSize);
