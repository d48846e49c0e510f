// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CsvOutput.h"

#include "catalog/CsvExport.h"
#include "catalog/Soft.h"

#include <array>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Output leaves in pieces of about this size.
constexpr size_t OutputPiece = size_t{1} << 20;

}  // namespace

void PrintCsv(const TByteSource &catalog, std::span<const int32_t> titleIndices)
{
    std::string csv = CsvHead();
    std::array<unsigned char, TSoft::RecordSize> record;
    for (const int32_t index : titleIndices) {
        // Widening to 64 bits before multiplying keeps the byte offset of a high index from
        // overflowing 32 bits.
        const uint64_t at = uint64_t(static_cast<uint32_t>(index)) * TSoft::RecordSize;
        // A short read counts as failure too, so a partly filled record is never decoded.
        if (catalog.ReadAt(at, record.data(), record.size()) < record.size())
            throw std::runtime_error("cannot read title " + std::to_string(index) + " again from "
                                     + catalog.Path().string() + ": the file now ends before its record");
        TSoft soft;
        soft.DecodeRecord(record.data());
        AppendCsvRow(csv, index, soft);
        // Checked after a whole row, so the buffer outgrows the limit by at most one row.
        if (csv.size() >= OutputPiece) {
            std::cout << csv;
            csv.clear();
        }
    }
    // Prints the remainder; without any indices that is just the head.
    std::cout << csv;
}
