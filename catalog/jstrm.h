// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Keyword folding: full-width ASCII to ASCII, half-width katakana to full
// width, lower-case Latin letters to upper case; asked for, hiragana to
// katakana too (catalog/KanaFolding.h). CP932 in, CP932 out.

#include <string>
#include <string_view>

std::string NormalizeKeyword(const std::string &text, bool foldKana = false);
// The same, written over `folded`, whose room is reused: no allocation once
// it has held a text as long.
void NormalizeKeywordInto(std::string_view text, std::string &folded, bool foldKana = false);

// True when needle occurs in haystack starting on a character boundary of
// haystack (both already normalised). An empty needle always occurs.
bool ContainsAtCharBoundary(std::string_view haystack, std::string_view needle);
