// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftUnit.h"

#include "RecordLayout.h"
#include "RegularFile.h"
#include "Tables.h"
#include "jstrm.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

TSofts Softs;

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

// Where the line of a media list that starts at `start` ends: at CR, LF
// or the end. Each line end is looked for by memchr; find_first_of would
// look up every byte in the set of line ends with a call of its own.
size_t LineEnd(std::string_view text, size_t start)
{
    return std::min({text.find('\r', start), text.find('\n', start), text.size()});
}

// Lines end at CR, LF or CR LF; a blank line names no file.
void ClassifyMediaFiles(TSoft &soft, std::string_view names)
{
    soft.HasCM = soft.HasDemo = soft.HasGraph = false;
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = LineEnd(names, start);
        const std::string_view name = names.substr(start, end - start);
        start = end + (names.substr(end, 2) == "\r\n" ? 2 : 1);
        if (name.empty())
            continue;
        if (HasExtension(name, ".BMP"))
            soft.HasGraph = true;
        else if (HasExtension(name, ".AVI"))
            (StartsWithLetter(name) ? soft.HasDemo : soft.HasCM) = true;
    }
}

std::string SystemReason(int error)
{
    return error != 0 ? std::strerror(error) : "the data ends inside a record";
}

}  // namespace

void TSoft::ReadRecord(std::istream &stream)
{
    std::array<unsigned char, RecordSize> buffer;
    errno = 0;
    stream.read(reinterpret_cast<char *>(buffer.data()), RecordSize);
    if (stream.gcount() != RecordSize)
        throw std::runtime_error(SystemReason(errno));
    DecodeRecord(buffer.data());
}

void TSoft::DecodeRecord(const unsigned char *record)
{
    DecodeSearchFields(record);
    for (const TRecordTextField &field : RecordTextFields)
        this->*field.Member = TextOf(record, field);
    // DecodeSearchFields has refused a genre code outside the table.
    if (GenreName.empty())
        GenreName = GenreNames[static_cast<size_t>(Genre)];
}

// Texts are copied into strings whose room the next record reuses.
void TSoft::DecodeSearchFields(const unsigned char *record)
{
    for (const TRecordNumberField &field : RecordNumberFields)
        this->*field.Member = Int32Field(record, field.Offset);
    ReleaseDate = DoubleField(record, ReleaseDateOffset);
    if (TextOf(record, TextField(&TSoft::GenreName)).empty()
        && (Genre < 0 || static_cast<size_t>(Genre) >= GenreNames.size()))
        throw std::runtime_error("genre code " + std::to_string(Genre)
                                 + " has no genre name, in the record or in the genre table");
    ClassifyMediaFiles(*this, TextOf(record, TextField(&TSoft::MediaFiles)));
    Title = TextOf(record, TextField(&TSoft::Title));
    NormalizeKeywordInto(Title, NormalizedTitle);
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

namespace {

// Runs work on the catalog file, naming the file when it fails.
template <typename Work>
void NamingCatalogFile(const std::string &fileName, Work &&work)
{
    try {
        work();
    } catch (const std::runtime_error &error) {
        throw std::runtime_error("cannot read catalog file " + fileName + ": " + error.what());
    }
}

// The whole records from the stream's position to its end.
size_t RecordCount(std::istream &stream)
{
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (!stream || start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1))
        throw std::runtime_error("the size of the catalog cannot be determined");
    return static_cast<size_t>(end - start) / TSoft::RecordSize;
}

// Records are read in blocks of about 128 KiB: one call per record would
// cost a system call each, and a block this size is still in the
// processor's cache when its records are decoded.
constexpr size_t RecordsPerBlock = (size_t{128} << 10) / TSoft::RecordSize;

// Hands the whole records among the first `bytes` of a block read from
// record `first` on to decode(index, record). Fails with the reason errno
// `error` gives when the block holds fewer than `records` of them. A failure
// names the record, counted from 0.
template <typename Decode>
void DecodeBlock(size_t first, const unsigned char *block, size_t bytes, size_t records, int error, Decode &&decode)
{
    const size_t complete = bytes / TSoft::RecordSize;
    size_t i = 0;
    try {
        for (; i < complete; ++i)
            decode(first + i, block + i * TSoft::RecordSize);
        if (complete < records)
            throw std::runtime_error(SystemReason(error));
    } catch (const std::runtime_error &failure) {
        throw std::runtime_error("record " + std::to_string(first + i) + ": " + failure.what());
    }
}

// Hands the bytes of each of count records of the stream to decode(index,
// record).
template <typename Decode>
void ReadRecords(std::istream &stream, size_t count, Decode &&decode)
{
    std::vector<unsigned char> block(std::min(count, RecordsPerBlock) * TSoft::RecordSize);
    for (size_t first = 0; first < count; first += RecordsPerBlock) {
        const size_t records = std::min(RecordsPerBlock, count - first);
        errno = 0;
        stream.read(reinterpret_cast<char *>(block.data()), static_cast<std::streamsize>(records * TSoft::RecordSize));
        DecodeBlock(first, block.data(), static_cast<size_t>(stream.gcount()), records, errno, decode);
    }
}

// Hands the bytes of the records [first, end) of the source to
// decode(index, record). Positioned reads: two threads share the source.
template <typename Decode>
void ReadRecords(const TByteSource &source, size_t first, size_t end, Decode &&decode)
{
    std::vector<unsigned char> block;
    for (size_t at = first; at < end; at += RecordsPerBlock) {
        const size_t records = std::min(RecordsPerBlock, end - at);
        block.resize(records * TSoft::RecordSize);
        size_t read = 0;
        int error = 0;
        try {
            read = source.ReadAt(uint64_t{at} * TSoft::RecordSize, block.data(), block.size());
        } catch (const TFileError &failure) {
            error = failure.Error;
        }
        DecodeBlock(at, block.data(), read, records, error, decode);
    }
}

// Visits the titles among the records [first, end) that keep accepts.
void SearchRecords(const TByteSource &source, size_t first, size_t end, const TSoftPredicate &keep,
                   const std::function<void(int32_t softNo, const TSoft &title)> &visit)
{
    TSoft title;
    ReadRecords(source, first, end, [&](size_t index, const unsigned char *record) {
        title.DecodeSearchFields(record);
        if (keep(title))
            visit(static_cast<int32_t>(index), title);
    });
}

// The whole records of the source.
size_t RecordCount(const TByteSource &source)
{
    return static_cast<size_t>(source.Size() / TSoft::RecordSize);
}

// Runs part(number, first, end) over the records [0, count) in two halves at
// once, the later half on a thread of its own; a catalog of fewer than two
// blocks is one part, on the calling thread. A failure in part 0 is told
// before one in part 1.
template <typename Part>
void InTwoParts(size_t count, Part &&part)
{
    const size_t middle = count >= 2 * RecordsPerBlock ? count / 2 : count;
    std::exception_ptr laterFailure;
    std::jthread later;
    if (middle < count)
        later = std::jthread([&] {
            try {
                part(1, middle, count);
            } catch (...) {
                laterFailure = std::current_exception();
            }
        });
    part(0, size_t{0}, middle);
    if (later.joinable())
        later.join();
    if (laterFailure)
        std::rethrow_exception(laterFailure);
}

}  // namespace

// A FIFO would block the open for ever, a folder or a device holds no
// records: only a regular file is opened.
void TSofts::LoadFromFile(const std::string &fileName)
{
    LoadFromSource(std::make_shared<const TRegularFileSource>(fileName));
}

// The two halves of the catalog are decoded at once.
void TSofts::LoadFromSource(std::shared_ptr<const TByteSource> source)
{
    NamingCatalogFile(source->Path().string(), [&] {
        std::vector<TSoft> items(RecordCount(*source));
        InTwoParts(items.size(), [&](int, size_t first, size_t end) {
            ReadRecords(*source, first, end,
                        [&items](size_t index, const unsigned char *record) { items[index].DecodeRecord(record); });
        });
        Adopt(std::move(items));
    });
}

void TSofts::LoadFromStream(std::istream &stream)
{
    std::vector<TSoft> items(RecordCount(stream));
    ReadRecords(stream, items.size(),
                [&items](size_t index, const unsigned char *record) { items[index].DecodeRecord(record); });
    Adopt(std::move(items));
}

void TSofts::Adopt(std::vector<TSoft> items)
{
    std::vector<TOrderingNumbers> numbers(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        numbers[i] = {items[i].Platform, items[i].Price, items[i].Genre, items[i].ReleaseDate};
    items_ = std::move(items);
    orderingNumbers_ = std::move(numbers);
    static std::atomic<uint64_t> loads = 0;
    loadNumber_ = ++loads;
}

void TSofts::ScanFile(const std::string &fileName, const TSoftPredicate &keep, const TTitleVisit &visit)
{
    ScanSource(TRegularFileSource(fileName), keep, visit);
}

void TSofts::ScanSource(const TByteSource &source, const TSoftPredicate &keep, const TTitleVisit &visit)
{
    NamingCatalogFile(source.Path().string(), [&] {
        InTwoParts(RecordCount(source), [&](int part, size_t first, size_t end) {
            SearchRecords(source, first, end, keep,
                          [&](int32_t softNo, const TSoft &title) { visit(part, softNo, title); });
        });
    });
}

const TSoft &TSofts::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("catalog index " + std::to_string(index) + " is outside the catalog of "
                                + std::to_string(Count()) + " titles");
    return items_[index];
}
