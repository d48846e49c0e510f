// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keyword folding: full-width ASCII to ASCII, half-width katakana to full
// width, lower-case Latin letters to upper case. CP932 in, CP932 out.

#include <string>
#include <string_view>

std::string NormalizeKeyword(const std::string &text);
// The same, written over `folded`, whose room is reused: no allocation once
// it has held a text as long.
void NormalizeKeywordInto(std::string_view text, std::string &folded);

// True when needle occurs in haystack starting on a character boundary of
// haystack (both already normalised). An empty needle always occurs.
bool ContainsAtCharBoundary(const std::string &haystack, const std::string &needle);
