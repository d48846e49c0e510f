// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Display texts of release dates and prices (CP932).

#include "SoftUnit.h"

#include <cstdint>
#include <string>

// Calendar year of a day count (day 0 is 30 December 1899). Defined for every
// double: see the implementation for NaN, infinities and far-off values.
int32_t ReleaseYear(double releaseDate);

std::string FormatReleaseDate(const TSoft &soft, bool withSuffix);
std::string FormatPrice(int32_t price, int32_t tax, bool withExtras);
std::string FormatPriceWithChange(const TSoft &soft, bool withExtras);

// The same for a catalog index of Softs.
std::string FormatReleaseDate(int softNo, bool withSuffix);
std::string FormatPriceWithChange(int softNo, bool withExtras);
