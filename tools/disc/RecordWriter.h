// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing catalog records: the inverse of TSoft::ReadRecord.

#include "catalog/Soft.h"

#include <array>
#include <cstdint>

using TRecordBytes = std::array<uint8_t, TSoft::RecordSize>;

// The record of the title; bytes after each text are zero. Throws
// std::length_error naming the field when a text exceeds its capacity.
TRecordBytes WriteRecord(const TSoft &soft);
