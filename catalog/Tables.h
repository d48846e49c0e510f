// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fixed lookup tables of the catalog and of the search.

#include <array>
#include <cstdint>
#include <string>

// Names tables: CP932 byte strings, indexed from 0.
extern const std::array<std::string, 14> GenreNames;
extern const std::array<std::string, 8> PlatformNames;
extern const std::array<std::string, 17> YearNames;
extern const std::array<std::string, 10> PriceNames;

// The platform's text as the detail sheet shows it: its names table entry;
// none for a code without one.
std::string PlatformName(int32_t platform);

// Bound tables, indexed from -1 (a choice box with nothing chosen) to the
// last item index; an index outside that range reads as -1.
int32_t YearLowerBounds(int itemIndex);
int32_t YearUpperBounds(int itemIndex);
int32_t PriceLowerBounds(int itemIndex);
int32_t PriceUpperBounds(int itemIndex);
