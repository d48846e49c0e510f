// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keyword folding and the match on an arbitrary keyword and title (split at
// the first zero byte).
#include "catalog/Cp932.h"
#include "catalog/jstrm.h"

#include <cstdint>
#include <string>

namespace {

// The match by its definition: a byte-exact occurrence starting on a
// character boundary.
bool NaiveMatch(const std::string &title, const std::string &keyword)
{
    for (size_t at = 0; at <= title.size(); at += IsCp932LeadByte(title[at]) ? 2 : 1) {
        if (title.compare(at, keyword.size(), keyword) == 0 && at + keyword.size() <= title.size())
            return true;
        if (at == title.size())
            break;
    }
    return keyword.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find('\0');
    const std::string keyword = NormalizeKeyword(input.substr(0, split));
    const std::string title = NormalizeKeyword(split == std::string::npos ? "" : input.substr(split + 1));
    if (NormalizeKeyword(keyword) != keyword)
        __builtin_trap();  // folding twice is folding once
    if (ContainsAtCharBoundary(title, keyword) != NaiveMatch(title, keyword))
        __builtin_trap();
    return 0;
}
