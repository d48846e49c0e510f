#pragma once
// Writing catalog records: the inverse of TSoft::ReadRecord.

#include "catalog/SoftUnit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A text field of the record: a length byte, then up to Capacity bytes.
struct TRecordTextField {
    const char *Name;
    std::string TSoft::*Member;
    size_t Offset;
    size_t Capacity;
};

// A 32-bit little-endian integer field of the record.
struct TRecordNumberField {
    const char *Name;
    int32_t TSoft::*Member;
    size_t Offset;
};

// The fields in record order; ReleaseDate (a double at offset 260) stands
// alone between Platform and Price.
extern const std::array<TRecordTextField, 8> RecordTextFields;
extern const std::array<TRecordNumberField, 6> RecordNumberFields;
constexpr size_t ReleaseDateOffset = 260;

using TRecordBytes = std::array<uint8_t, TSoft::RecordSize>;

// The record of the title; bytes after each text are zero. Throws
// std::length_error naming the field when a text exceeds its capacity.
TRecordBytes WriteRecord(const TSoft &soft);
