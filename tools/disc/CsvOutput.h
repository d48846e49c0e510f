// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// find --csv: the titles found as the program exports them.

#include "catalog/ByteSource.h"

#include <cstdint>
#include <span>

// Prints the CSV of the titles of the catalog source, read again from their
// records, in the order given.
void PrintCsv(const TByteSource &catalog, std::span<const int32_t> titleIndices);
