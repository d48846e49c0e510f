// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disc, whatever holds it: a folder, or a disc image read where it lies.
// Everything that reads a disc goes through this: it finds a name in a
// folder of the disc, opens the file, and the file's bytes are read at any
// offset (TByteSource). No Qt.

#include "catalog/ByteSource.h"
#include "platform/DiscFiles.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

enum class TDiscKind { Folder, Image };

// A name looked up in a folder of the disc.
struct TDiscFile {
    TDiscFileState State = TDiscFileState::Missing;
    TFileKind Kind = TFileKind::Missing;  // what the name is, when Found or NotRegular
    // The file, open for reading, when Found.
    std::shared_ptr<const TByteSource> Source;
};

class TDisc {
public:
    virtual ~TDisc() = default;

    virtual TDiscKind Kind() const = 0;
    // The folder or the image file the disc was opened from (for an image
    // described by a cue sheet, the sheet), absolute.
    virtual const std::filesystem::path &Location() const = 0;

    // DBFile, the catalog at the top of the disc, open for reading. Throws
    // TFileError: it is missing or no regular file, it cannot be read, the
    // disc went away, or the image around it is damaged.
    virtual std::shared_ptr<const TByteSource> OpenCatalog() const = 0;
    // Looks a name read from the catalog up inside its folder of the disc as
    // LookUpDiscFile does in a folder ('\' and '/' separate folders, a name
    // that would leave the folder is LeavesFolder, each component is taken
    // by its exact name, else by one that differs only in the case of ASCII
    // letters, and only regular files are opened) and opens it when it is
    // Found. An empty name is Missing. Throws TFileError when the disc
    // itself fails on the way: it went away, cannot be read, or (an image)
    // is damaged where the name leads.
    virtual TDiscFile Open(TDiscFolder folder, const std::string &name) const = 0;

    TDisc() = default;
    TDisc(const TDisc &) = delete;
    TDisc &operator=(const TDisc &) = delete;
};

// A file that is there but is no disc image the program can read. What()
// names the file and says why in English; Problem lets the program say it in
// the user's words.
class TDiscImageError : public std::runtime_error {
public:
    enum TProblem {
        UnknownFormat,    // neither an ISO 9660 image nor a cue sheet the program reads
        NoDataTrack,      // a cue sheet of audio tracks only
        UnsupportedMode,  // the data track's sectors are of a mode the program does not read
        WrongSectorMode,  // the sectors are not of the mode the cue sheet declares
        OutsideFolder,    // a cue sheet names a file outside its own folder
        CueSheetLine,     // a line of a cue sheet cannot be read (Line)
        Archive,          // an archive (zip, 7z, rar), which may hold an image but is none
    };

    TDiscImageError(TProblem problem, const std::filesystem::path &path, const std::string &detail, int line = 0);

    TProblem Problem;
    std::filesystem::path Path;
    int Line = 0;  // of a cue sheet, counted from 1, when the problem lies on one
};

// How messages name a file of the disc: its folder, '/', and the name from
// the catalog as DiscPathText shows it ("avi/95CM.AVI").
std::string DiscFileName(TDiscFolder folder, const std::string &name);
// A name of the disc (CP932) in UTF-8 with '/' for every '\'.
std::string DiscPathText(const std::string &name);

// The whole content of a source; throws TFileError as its reads do, and
// TooLarge, unread, when it holds more than maxBytes.
std::vector<uint8_t> ReadWholeSource(const TByteSource &source,
                                     uint64_t maxBytes = std::numeric_limits<uint64_t>::max());
// The first bytes of a source, at most `size` of them; throws as its reads
// do.
std::vector<uint8_t> ReadSourceStart(const TByteSource &source, size_t size);
