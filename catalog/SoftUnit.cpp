#include "SoftUnit.h"

#include "RecordLayout.h"
#include "RegularFile.h"
#include "Tables.h"
#include "jstrm.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>

TSofts Softs;

namespace {

// A length byte above the capacity reads the field up to its capacity.
void AssignText(std::string &text, const unsigned char *record, const TRecordTextField &field)
{
    const size_t length = std::min<size_t>(record[field.Offset], field.Capacity);
    text.assign(reinterpret_cast<const char *>(record + field.Offset + 1), length);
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

// Lines end at CR, LF or CR LF; a blank line names no file.
void ClassifyMediaFiles(TSoft &soft)
{
    const std::string_view names = soft.MediaFiles;
    size_t start = 0;
    while (start < names.size()) {
        const size_t end = std::min(names.find_first_of("\r\n", start), names.size());
        const std::string_view name = names.substr(start, end - start);
        start = end + 1;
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
    HasCM = HasDemo = HasGraph = false;
    for (const TRecordTextField &field : RecordTextFields)
        AssignText(this->*field.Member, record, field);
    for (const TRecordNumberField &field : RecordNumberFields)
        this->*field.Member = Int32Field(record, field.Offset);
    ReleaseDate = DoubleField(record, ReleaseDateOffset);
    if (GenreName.empty()) {
        if (Genre < 0 || static_cast<size_t>(Genre) >= GenreNames.size())
            throw std::runtime_error("genre code " + std::to_string(Genre)
                                     + " has no genre name, in the record or in the genre table");
        GenreName = GenreNames[static_cast<size_t>(Genre)];
    }
    ClassifyMediaFiles(*this);
    NormalizedTitle = NormalizeKeyword(Title);
}

bool StartsWithLetter(std::string_view name)
{
    return !name.empty() && static_cast<unsigned char>(name[0]) > '9';
}

std::vector<std::string> MediaFileNames(const std::string &mediaFiles)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < mediaFiles.size()) {
        const size_t end = std::min(mediaFiles.find_first_of("\r\n", start), mediaFiles.size());
        if (end > start)
            names.push_back(mediaFiles.substr(start, end - start));
        start = end + 1;
    }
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

// Opens the catalog file for reading; throws naming the path and the reason.
std::ifstream OpenCatalogFile(const std::string &fileName)
{
    // A FIFO would block the stream's open for ever, a folder or a device
    // holds no records: only a regular file is opened.
    ::close(OpenRegularFile(fileName));
    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw TFileError(TFileError::Unreadable, fileName, TFileKind::Regular, errno);
    return file;
}

// Runs reading on the open catalog file, naming the file when it fails.
template <typename Read>
void ReadCatalogFile(const std::string &fileName, Read &&read)
{
    std::ifstream file = OpenCatalogFile(fileName);
    try {
        read(file);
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

// Hands the bytes of each of count records to decode(index, bytes). Records
// are read in large blocks: one call per record would cost a system call
// each. A failure names the record, counted from 0.
template <typename Decode>
void ReadRecords(std::istream &stream, size_t count, Decode &&decode)
{
    constexpr size_t RecordsPerBlock = 1024;
    std::vector<unsigned char> block(std::min(count, RecordsPerBlock) * TSoft::RecordSize);
    for (size_t first = 0; first < count; first += RecordsPerBlock) {
        const size_t records = std::min(RecordsPerBlock, count - first);
        errno = 0;
        stream.read(reinterpret_cast<char *>(block.data()), static_cast<std::streamsize>(records * TSoft::RecordSize));
        const size_t complete = static_cast<size_t>(stream.gcount()) / TSoft::RecordSize;
        size_t i = 0;
        try {
            for (; i < complete; ++i)
                decode(first + i, block.data() + i * TSoft::RecordSize);
            if (complete < records)
                throw std::runtime_error(SystemReason(errno));
        } catch (const std::runtime_error &error) {
            throw std::runtime_error("record " + std::to_string(first + i) + ": " + error.what());
        }
    }
}

}  // namespace

void TSofts::LoadFromFile(const std::string &fileName)
{
    ReadCatalogFile(fileName, [this](std::istream &file) { LoadFromStream(file); });
}

void TSofts::LoadFromStream(std::istream &stream)
{
    std::vector<TSoft> items(RecordCount(stream));
    ReadRecords(stream, items.size(),
                [&items](size_t index, const unsigned char *record) { items[index].DecodeRecord(record); });
    std::vector<TOrderingNumbers> numbers(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        numbers[i] = {items[i].Platform, items[i].Price, items[i].Genre, items[i].ReleaseDate};
    items_ = std::move(items);
    orderingNumbers_ = std::move(numbers);
    static std::atomic<uint64_t> loads = 0;
    loadNumber_ = ++loads;
}

void TSofts::ScanFile(const std::string &fileName, const TTitleVisit &visit)
{
    ReadCatalogFile(fileName, [&visit](std::istream &file) {
        TSoft title;
        ReadRecords(file, RecordCount(file), [&](size_t index, const unsigned char *record) {
            title.DecodeRecord(record);
            visit(static_cast<int32_t>(index), title);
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
