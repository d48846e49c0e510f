// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/RecordWriter.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 0x0102 in four bytes becomes
// 02 01 00 00.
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
        // A text is stored as a length byte followed by its bytes, so "CD" becomes 02 43 44 and a
        // field takes Capacity + 1 bytes. The check above must come first, or a long text would
        // run into the next field.
        record[field.Offset] = static_cast<uint8_t>(text.size());
        std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(field.Offset) + 1);
    }
    for (const TRecordNumberField &field : RecordNumberFields)
        PutLittleEndian(record, field.Offset, static_cast<uint32_t>(soft.*field.Member), 4);
    // The double's bit pattern is stored unchanged, so no date is rounded.
    PutLittleEndian(record, ReleaseDateOffset, std::bit_cast<uint64_t>(soft.ReleaseDate), 8);
    return record;
}
