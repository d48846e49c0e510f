// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/RecordBuilder.h"

#include "catalog/Cp932.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

// Lays a title's fields out as one fixed-size record: numbers go in low byte first, texts as a
// length byte followed by their bytes, all inside a buffer that starts out zeroed. A catalog is
// these records joined with no header or separator, which is what lets one be overwritten by its
// index alone. Texts are stored as given, so a caller converts them with Sjis first, as
// SearchRecords does for titles.
void PutInt32(std::string &record, size_t at, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        record[at + i] = static_cast<char>(bits >> (8 * i));
}

void PutDouble(std::string &record, size_t at, double value)
{
    uint64_t bits;
    // Copying the bits keeps the double's exact representation; a cast to an integer would convert
    // the value instead.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        record[at + i] = static_cast<char>(bits >> (8 * i));
}

void PutText(std::string &record, size_t at, size_t capacity, const std::string &text)
{
    // Checked before anything is written. With capacities of at most 255, it also ensures that the
    // size fits the single length byte.
    if (text.size() > capacity)
        throw std::invalid_argument("text longer than its field: " + text);
    record[at] = static_cast<char>(text.size());
    record.replace(at + 1, text.size(), text);
}

}  // namespace

std::string BuildRecord(const TRecordFields &f)
{
    // Each text takes its capacity plus the length byte, so the title fills 0 to 255 and Platform
    // starts at 256. The last text starts at 1442 and takes 66 bytes, ending exactly at 1508.
    std::string record(1508, '\0');
    PutText(record, 0, 255, f.Title);
    PutInt32(record, 256, f.Platform);
    PutDouble(record, 260, f.ReleaseDate);
    PutInt32(record, 268, f.Price);
    PutInt32(record, 272, f.PriceTax);
    PutInt32(record, 276, f.Genre);
    PutText(record, 280, 255, f.GenreName);
    PutInt32(record, 536, f.PrevPrice);
    PutInt32(record, 540, f.PrevPriceTax);
    PutText(record, 544, 255, f.RomInfo);
    PutText(record, 800, 255, f.Description);
    PutText(record, 1056, 255, f.MediaFiles);
    PutText(record, 1312, 64, f.TitlePictureFile);
    PutText(record, 1377, 64, f.CoverFile);
    PutText(record, 1442, 65, f.BackCoverFile);
    return record;
}

std::string BuildCatalog(const std::vector<TRecordFields> &titles)
{
    std::string bytes;
    for (const TRecordFields &title : titles)
        bytes += BuildRecord(title);
    return bytes;
}

void WriteCatalogFile(const std::filesystem::path &file, const std::vector<TRecordFields> &titles)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << BuildCatalog(titles);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void RewriteRecord(const std::filesystem::path &file, int index, const TRecordFields &fields)
{
    // Opening for reading as well keeps the existing contents, where plain output would truncate
    // the file. The file must already exist.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(std::streamoff{index} * 1508);
    out << BuildRecord(fields);
    if (!out)
        throw std::runtime_error("cannot rewrite " + file.string());
}

std::vector<TRecordFields> SearchRecords(std::span<const TSearchTitle> titles)
{
    std::vector<TRecordFields> records;
    for (const TSearchTitle &t : titles) {
        TRecordFields f;
        f.Title = Sjis(t.Title);
        f.Platform = t.Platform;
        f.Genre = t.Genre;
        f.ReleaseDate = t.ReleaseDate;
        f.Price = t.Price;
        // Copied without conversion, unlike the title. Neither pointer may be null, as both become
        // std::string.
        f.MediaFiles = t.MediaFiles;
        records.push_back(f);
    }
    return records;
}

std::string Sjis(const std::string &utf8)
{
    std::optional<std::string> bytes = Utf8ToCp932(utf8);
    if (!bytes)
        throw std::invalid_argument("no CP932 form: " + utf8);
    return *bytes;
}
