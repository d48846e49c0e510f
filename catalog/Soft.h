// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A catalog title: whole, as its 1508-byte DBFile record holds it, with
// where each field lies in the record (the one layout the catalog reads and
// the disc tool writes); and what the catalog keeps of it. The names of its
// media list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

// One catalog title, whole. Texts are CP932 byte strings exactly as on the
// disc.
struct TSoft {
    std::string Title;
    int32_t Platform = -1;
    double ReleaseDate = 0;
    int32_t Price = -1;
    int32_t PriceTax = -1;
    int32_t Genre = -1;
    std::string GenreName;
    int32_t PrevPrice = -1;
    int32_t PrevPriceTax = -1;
    std::string RomInfo;
    std::string Description;
    std::string MediaFiles;
    std::string TitlePictureFile;
    std::string CoverFile;
    std::string BackCoverFile;
    bool HasCM = false;
    bool HasDemo = false;
    bool HasGraph = false;

    static constexpr int RecordSize = 1508;

    // Reads the next record of the stream into this title; throws when fewer
    // than RecordSize bytes can be read, or as DecodeRecord does.
    void ReadRecord(std::istream &stream);
    // Fills this title from the RecordSize bytes of one record; throws when
    // an empty GenreName meets a Genre outside the genre table.
    void DecodeRecord(const unsigned char *record);
};

// What the catalog keeps of a title: what a search, the orderings and a row
// of the title list read. The texts view the catalog's memory (or the
// record a scan holds), valid until the catalog is loaded again.
struct TListedSoft {
    std::string_view Title;
    // NormalizeKeyword(Title): what a keyword is looked for in.
    std::string_view NormalizedTitle;
    // An empty one of the record is the genre table's entry.
    std::string_view GenreName;
    int32_t Platform = -1;
    double ReleaseDate = 0;
    int32_t Price = -1;
    // 1 when the price includes tax; the record's other codes are kept as 0,
    // which the price's texts read alike (FormatPrice).
    int32_t PriceTax = -1;
    int32_t Genre = -1;
    bool HasCM = false;
    bool HasDemo = false;
    bool HasGraph = false;
    // The record's description, as it lies there, where the title comes
    // from a scan of the records (ListedTitleOf); the catalog does not keep
    // it, so its titles have none.
    std::string_view Description;
};

// True when the first byte of a non-empty name is above the digit 9.
bool StartsWithLetter(std::string_view name);

// The lines of a media list, blank ones included: a line ends at CR, LF or
// CR LF, and a line end at the very end starts no line.
std::vector<std::string> MediaLines(const std::string &mediaFiles);
// The file names of a media list: its lines but the blank ones, which name
// no file.
std::vector<std::string> MediaFileNames(const std::string &mediaFiles);

// True when the name's last characters, ASCII letters upper-cased, are the
// given upper-case extension (".AVI", ".BMP").
bool HasExtension(std::string_view name, std::string_view upperExtension);

// What the catalog keeps of the title of a record (RecordSize bytes): its
// texts view the record, the folded title is written over `folded`. Throws
// as TSoft::DecodeRecord does.
TListedSoft ListedTitleOf(const unsigned char *record, std::string &folded);
// The same without the folded title (NormalizedTitle empty), for a scan that
// folds only the titles it looks at.
TListedSoft UnfoldedTitleOf(const unsigned char *record);

// Why a record could not be read whole: the system's reason for the error
// number, or for 0 that the data ends inside the record.
std::string ShortRecordReason(int error);

// The record's fields, where each lies.

// A text field: a length byte, then up to Capacity bytes of CP932.
struct TRecordTextField {
    const char *Name;
    std::string TSoft::*Member;
    size_t Offset;
    size_t Capacity;
};

// A 32-bit little-endian integer field.
struct TRecordNumberField {
    const char *Name;
    int32_t TSoft::*Member;
    size_t Offset;
};

// The fields in record order; ReleaseDate (a little-endian double) stands
// alone between Platform and Price.
inline constexpr std::array<TRecordTextField, 8> RecordTextFields = {{
    {"Title", &TSoft::Title, 0, 255},
    {"GenreName", &TSoft::GenreName, 280, 255},
    {"RomInfo", &TSoft::RomInfo, 544, 255},
    {"Description", &TSoft::Description, 800, 255},
    {"MediaFiles", &TSoft::MediaFiles, 1056, 255},
    {"TitlePictureFile", &TSoft::TitlePictureFile, 1312, 64},
    {"CoverFile", &TSoft::CoverFile, 1377, 64},
    {"BackCoverFile", &TSoft::BackCoverFile, 1442, 65},
}};

inline constexpr std::array<TRecordNumberField, 6> RecordNumberFields = {{
    {"Platform", &TSoft::Platform, 256},
    {"Price", &TSoft::Price, 268},
    {"PriceTax", &TSoft::PriceTax, 272},
    {"Genre", &TSoft::Genre, 276},
    {"PrevPrice", &TSoft::PrevPrice, 536},
    {"PrevPriceTax", &TSoft::PrevPriceTax, 540},
}};

inline constexpr size_t ReleaseDateOffset = 260;

static_assert(RecordTextFields.back().Offset + 1 + RecordTextFields.back().Capacity == TSoft::RecordSize);
