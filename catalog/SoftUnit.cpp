#include "SoftUnit.h"

#include "RegularFile.h"
#include "Tables.h"
#include "jstrm.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string_view>

TSofts Softs;

namespace {

// Field offsets and capacities (text bytes after the length byte) of a record.
constexpr size_t TitleAt = 0, TitleCapacity = 255;
constexpr size_t PlatformAt = 256;
constexpr size_t ReleaseDateAt = 260;
constexpr size_t PriceAt = 268;
constexpr size_t PriceTaxAt = 272;
constexpr size_t GenreAt = 276;
constexpr size_t GenreNameAt = 280, GenreNameCapacity = 255;
constexpr size_t PrevPriceAt = 536;
constexpr size_t PrevPriceTaxAt = 540;
constexpr size_t RomInfoAt = 544, RomInfoCapacity = 255;
constexpr size_t DescriptionAt = 800, DescriptionCapacity = 255;
constexpr size_t MediaFilesAt = 1056, MediaFilesCapacity = 255;
constexpr size_t TitlePictureFileAt = 1312, TitlePictureFileCapacity = 64;
constexpr size_t CoverFileAt = 1377, CoverFileCapacity = 64;
constexpr size_t BackCoverFileAt = 1442, BackCoverFileCapacity = 65;
static_assert(BackCoverFileAt + 1 + BackCoverFileCapacity == TSoft::RecordSize);

// A length byte above the capacity reads the field up to its capacity.
std::string TextField(const unsigned char *record, size_t at, size_t capacity)
{
    const size_t length = std::min<size_t>(record[at], capacity);
    return std::string(reinterpret_cast<const char *>(record + at + 1), length);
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

void ClassifyMediaFiles(TSoft &soft)
{
    for (const std::string &name : MediaFileNames(soft.MediaFiles)) {
        if (HasExtension(name, ".BMP"))
            soft.HasGraph = true;
        else if (HasExtension(name, ".AVI")) {
            if (StartsWithLetter(name))
                soft.HasDemo = true;
            else
                soft.HasCM = true;
        }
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
    const unsigned char *record = buffer.data();

    Title = TextField(record, TitleAt, TitleCapacity);
    Platform = Int32Field(record, PlatformAt);
    ReleaseDate = DoubleField(record, ReleaseDateAt);
    Price = Int32Field(record, PriceAt);
    PriceTax = Int32Field(record, PriceTaxAt);
    Genre = Int32Field(record, GenreAt);
    GenreName = TextField(record, GenreNameAt, GenreNameCapacity);
    if (GenreName.empty()) {
        if (Genre < 0 || static_cast<size_t>(Genre) >= GenreNames.size())
            throw std::runtime_error("genre code " + std::to_string(Genre)
                                     + " has no genre name, in the record or in the genre table");
        GenreName = GenreNames[Genre];
    }
    PrevPrice = Int32Field(record, PrevPriceAt);
    PrevPriceTax = Int32Field(record, PrevPriceTaxAt);
    RomInfo = TextField(record, RomInfoAt, RomInfoCapacity);
    Description = TextField(record, DescriptionAt, DescriptionCapacity);
    MediaFiles = TextField(record, MediaFilesAt, MediaFilesCapacity);
    TitlePictureFile = TextField(record, TitlePictureFileAt, TitlePictureFileCapacity);
    CoverFile = TextField(record, CoverFileAt, CoverFileCapacity);
    BackCoverFile = TextField(record, BackCoverFileAt, BackCoverFileCapacity);
    ClassifyMediaFiles(*this);
    NormalizedTitle = NormalizeKeyword(Title);
}

bool StartsWithLetter(const std::string &name)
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

void TSofts::LoadFromFile(const std::string &fileName)
{
    // A FIFO would block the stream's open for ever, a folder or a device
    // holds no records: only a regular file is opened.
    ::close(OpenRegularFile(fileName));
    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        throw TFileError(TFileError::Unreadable, fileName, TFileKind::Regular, errno);
    try {
        LoadFromStream(file);
    } catch (const std::runtime_error &error) {
        throw std::runtime_error("cannot read catalog file " + fileName + ": " + error.what());
    }
}

void TSofts::LoadFromStream(std::istream &stream)
{
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (!stream || start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1))
        throw std::runtime_error("the size of the catalog cannot be determined");
    const size_t count = static_cast<size_t>(end - start) / TSoft::RecordSize;

    std::vector<TSoft> items(count);
    for (size_t i = 0; i < count; ++i) {
        try {
            items[i].ReadRecord(stream);
        } catch (const std::runtime_error &error) {
            throw std::runtime_error("record " + std::to_string(i) + ": " + error.what());
        }
    }
    items_ = std::move(items);
}

const TSoft &TSofts::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("catalog index " + std::to_string(index) + " is outside the catalog of "
                                + std::to_string(Count()) + " titles");
    return items_[index];
}
