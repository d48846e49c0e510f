#include "tools/disc/RecordWriter.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

const std::array<TRecordTextField, 8> RecordTextFields = {{
    {"Title", &TSoft::Title, 0, 255},
    {"GenreName", &TSoft::GenreName, 280, 255},
    {"RomInfo", &TSoft::RomInfo, 544, 255},
    {"Description", &TSoft::Description, 800, 255},
    {"MediaFiles", &TSoft::MediaFiles, 1056, 255},
    {"TitlePictureFile", &TSoft::TitlePictureFile, 1312, 64},
    {"CoverFile", &TSoft::CoverFile, 1377, 64},
    {"BackCoverFile", &TSoft::BackCoverFile, 1442, 65},
}};

const std::array<TRecordNumberField, 6> RecordNumberFields = {{
    {"Platform", &TSoft::Platform, 256},
    {"Price", &TSoft::Price, 268},
    {"PriceTax", &TSoft::PriceTax, 272},
    {"Genre", &TSoft::Genre, 276},
    {"PrevPrice", &TSoft::PrevPrice, 536},
    {"PrevPriceTax", &TSoft::PrevPriceTax, 540},
}};

namespace {

void PutLittleEndian(TRecordBytes &record, size_t offset, uint64_t value, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TRecordBytes WriteRecord(const TSoft &soft)
{
    TRecordBytes record{};
    for (const TRecordTextField &field : RecordTextFields) {
        const std::string &text = soft.*field.Member;
        if (text.size() > field.Capacity)
            throw std::length_error(std::string(field.Name) + " holds " + std::to_string(text.size())
                                    + " bytes, its field only " + std::to_string(field.Capacity));
        record[field.Offset] = static_cast<uint8_t>(text.size());
        std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(field.Offset) + 1);
    }
    for (const TRecordNumberField &field : RecordNumberFields)
        PutLittleEndian(record, field.Offset, static_cast<uint32_t>(soft.*field.Member), 4);
    PutLittleEndian(record, ReleaseDateOffset, std::bit_cast<uint64_t>(soft.ReleaseDate), 8);
    return record;
}
