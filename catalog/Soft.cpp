// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Soft.h"

#include "Tables.h"
#include "jstrm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

// A length byte above the capacity reads the field up to its capacity.
std::string_view TextOf(const unsigned char *record, const TRecordTextField &field)
{
    const size_t length = std::min<size_t>(record[field.Offset], field.Capacity);
    return {reinterpret_cast<const char *>(record + field.Offset + 1), length};
}

// The layout of a field the decoding reads by name.
constexpr const TRecordTextField &TextField(std::string TSoft::*member)
{
    return *std::find_if(RecordTextFields.begin(), RecordTextFields.end(),
                         [member](const TRecordTextField &field) { return field.Member == member; });
}

constexpr size_t NumberOffset(int32_t TSoft::*member)
{
    return std::find_if(RecordNumberFields.begin(), RecordNumberFields.end(),
                        [member](const TRecordNumberField &field) { return field.Member == member; })
        ->Offset;
}

uint32_t LittleEndian32(const unsigned char *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int32_t Int32Field(const unsigned char *record, size_t at)
{
    return static_cast<int32_t>(LittleEndian32(record + at));
}

double DoubleField(const unsigned char *record, size_t at)
{
    const uint64_t bits = uint64_t(LittleEndian32(record + at)) | uint64_t(LittleEndian32(record + at + 4)) << 32;
    return std::bit_cast<double>(bits);
}

// The record's genre text, or for an empty one the genre table's entry for
// the code; throws when the table has none.
std::string_view GenreNameOf(const unsigned char *record, int32_t genre)
{
    const std::string_view text = TextOf(record, TextField(&TSoft::GenreName));
    if (!text.empty())
        return text;
    if (genre < 0 || static_cast<size_t>(genre) >= GenreNames.size())
        throw std::runtime_error("genre code " + std::to_string(genre)
                                 + " has no genre name, in the record or in the genre table");
    return GenreNames[static_cast<size_t>(genre)];
}

// Where the line of a media list that starts at `start` ends: at CR, LF
// or the end. Each line end is looked for by memchr; find_first_of would
// look up every byte in the set of line ends with a call of its own.
size_t LineEnd(std::string_view text, size_t start)
{
    return std::min({text.find('\r', start), text.find('\n', start), text.size()});
}

// The media flags a media list sets. Lines end at CR, LF or CR LF; a blank
// line names no file.
template <typename TTitle>
void SetMediaFlags(TTitle &title, std::string_view names)
{
    title.HasCM = title.HasDemo = title.HasGraph = false;
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = LineEnd(names, start);
        const std::string_view name = names.substr(start, end - start);
        start = end + (names.substr(end, 2) == "\r\n" ? 2 : 1);
        if (name.empty())
            continue;
        if (HasExtension(name, ".BMP"))
            title.HasGraph = true;
        else if (HasExtension(name, ".AVI"))
            (StartsWithLetter(name) ? title.HasDemo : title.HasCM) = true;
    }
}

}  // namespace

TListedSoft ListedTitleOf(const unsigned char *record, std::string &folded)
{
    TListedSoft title = UnfoldedTitleOf(record);
    NormalizeKeywordInto(title.Title, folded);
    title.NormalizedTitle = folded;
    return title;
}

TListedSoft UnfoldedTitleOf(const unsigned char *record)
{
    TListedSoft title;
    title.Platform = Int32Field(record, NumberOffset(&TSoft::Platform));
    title.ReleaseDate = DoubleField(record, ReleaseDateOffset);
    title.Price = Int32Field(record, NumberOffset(&TSoft::Price));
    title.PriceTax = Int32Field(record, NumberOffset(&TSoft::PriceTax)) == 1 ? 1 : 0;
    title.Genre = Int32Field(record, NumberOffset(&TSoft::Genre));
    title.GenreName = GenreNameOf(record, title.Genre);
    SetMediaFlags(title, TextOf(record, TextField(&TSoft::MediaFiles)));
    title.Title = TextOf(record, TextField(&TSoft::Title));
    title.Description = TextOf(record, TextField(&TSoft::Description));
    return title;
}

std::string ShortRecordReason(int error)
{
    // The system's text, as strerror gives it but safe on any thread: the
    // catalog is read on threads of its own.
    return error != 0 ? std::generic_category().message(error) : "the data ends inside a record";
}

void TSoft::ReadRecord(std::istream &stream)
{
    std::array<unsigned char, RecordSize> buffer;
    errno = 0;
    stream.read(reinterpret_cast<char *>(buffer.data()), RecordSize);
    if (stream.gcount() != RecordSize)
        throw std::runtime_error(ShortRecordReason(errno));
    DecodeRecord(buffer.data());
}

void TSoft::DecodeRecord(const unsigned char *record)
{
    for (const TRecordNumberField &field : RecordNumberFields)
        this->*field.Member = Int32Field(record, field.Offset);
    ReleaseDate = DoubleField(record, ReleaseDateOffset);
    const std::string_view genreName = GenreNameOf(record, Genre);
    for (const TRecordTextField &field : RecordTextFields)
        this->*field.Member = TextOf(record, field);
    GenreName = genreName;
    SetMediaFlags(*this, MediaFiles);
}

bool StartsWithLetter(std::string_view name)
{
    return !name.empty() && static_cast<unsigned char>(name[0]) > '9';
}

std::vector<std::string> MediaLines(const std::string &mediaFiles)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < mediaFiles.size()) {
        const size_t end = LineEnd(mediaFiles, start);
        lines.push_back(mediaFiles.substr(start, end - start));
        start = end + (mediaFiles.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> MediaFileNames(const std::string &mediaFiles)
{
    std::vector<std::string> names = MediaLines(mediaFiles);
    std::erase_if(names, [](const std::string &name) { return name.empty(); });
    return names;
}

bool HasExtension(std::string_view name, std::string_view upperExtension)
{
    const std::string_view tail = name.substr(name.size() - std::min(name.size(), upperExtension.size()));
    if (tail.size() != upperExtension.size())
        return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        if (c != upperExtension[i])
            return false;
    }
    return true;
}
