// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where each field of a title lies in its 1508-byte DBFile record: the one
// layout the catalog reads and the disc tool writes.

#include "SoftUnit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A text field: a length byte, then up to Capacity bytes of CP932.
struct TRecordTextField {
    const char *Name;
    std::string TSoft::*Member;
    size_t Offset;
    size_t Capacity;
};

// A 32-bit little-endian integer field.
struct TRecordNumberField {
    const char *Name;
    int32_t TSoft::*Member;
    size_t Offset;
};

// The fields in record order; ReleaseDate (a little-endian double) stands
// alone between Platform and Price.
inline constexpr std::array<TRecordTextField, 8> RecordTextFields = {{
    {"Title", &TSoft::Title, 0, 255},
    {"GenreName", &TSoft::GenreName, 280, 255},
    {"RomInfo", &TSoft::RomInfo, 544, 255},
    {"Description", &TSoft::Description, 800, 255},
    {"MediaFiles", &TSoft::MediaFiles, 1056, 255},
    {"TitlePictureFile", &TSoft::TitlePictureFile, 1312, 64},
    {"CoverFile", &TSoft::CoverFile, 1377, 64},
    {"BackCoverFile", &TSoft::BackCoverFile, 1442, 65},
}};

inline constexpr std::array<TRecordNumberField, 6> RecordNumberFields = {{
    {"Platform", &TSoft::Platform, 256},
    {"Price", &TSoft::Price, 268},
    {"PriceTax", &TSoft::PriceTax, 272},
    {"Genre", &TSoft::Genre, 276},
    {"PrevPrice", &TSoft::PrevPrice, 536},
    {"PrevPriceTax", &TSoft::PrevPriceTax, 540},
}};

inline constexpr size_t ReleaseDateOffset = 260;

static_assert(RecordTextFields.back().Offset + 1 + RecordTextFields.back().Capacity == TSoft::RecordSize);
