// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Catalog records written byte by byte at their file offsets, so the reader
// is checked against the layout rather than against itself.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

struct TRecordFields {
    std::string Title;
    int32_t Platform = 1;
    double ReleaseDate = 0;
    int32_t Price = 0;
    int32_t PriceTax = 0;
    int32_t Genre = 1;
    std::string GenreName;
    int32_t PrevPrice = 0;
    int32_t PrevPriceTax = 0;
    std::string RomInfo;
    std::string Description;
    std::string MediaFiles;
    std::string TitlePictureFile;
    std::string CoverFile;
    std::string BackCoverFile;
};

// A title by the fields searching and sorting look at, for tables of
// search cases; the other fields keep TRecordFields' defaults.
struct TSearchTitle {
    const char *Title;  // UTF-8
    int32_t Platform, Genre;
    double ReleaseDate;
    int32_t Price;
    const char *MediaFiles;
};

// One 1508-byte record; unused bytes are zero. Texts must fit their fields.
std::string BuildRecord(const TRecordFields &fields);
std::string BuildCatalog(const std::vector<TRecordFields> &titles);
std::vector<TRecordFields> SearchRecords(std::span<const TSearchTitle> titles);

// Writes the titles to a catalog file.
void WriteCatalogFile(const std::filesystem::path &file, const std::vector<TRecordFields> &titles);
// Writes another title over record index of a catalog file, as a disc
// changed under the program would.
void RewriteRecord(const std::filesystem::path &file, int index, const TRecordFields &fields);

// The text as CP932 bytes (the tests write their texts in UTF-8).
std::string Sjis(const std::string &utf8);
