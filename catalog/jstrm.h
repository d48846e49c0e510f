#pragma once
// Keyword folding: full-width ASCII to ASCII, half-width katakana to full
// width, lower-case Latin letters to upper case. CP932 in, CP932 out.

#include <string>

std::string NormalizeKeyword(const std::string &text);

// True when needle occurs in haystack starting on a character boundary of
// haystack (both already normalised). An empty needle always occurs.
bool ContainsAtCharBoundary(const std::string &haystack, const std::string &needle);
