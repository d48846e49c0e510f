// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The catalog reader on arbitrary bytes, then every derived value of every title.
#include "catalog/FilterRec.h"
#include "catalog/Formatting.h"
#include "catalog/SoftUnit.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char *>(data), size));
    TSofts catalog;
    try {
        catalog.LoadFromStream(stream);
    } catch (const std::runtime_error &) {
        return 0;  // a genre code without a name: loading is refused
    }
    const TFilterRec untouched{"", 0, 0, 0, 9999, 0, 99999, false};
    TSoftList list(catalog);
    for (int i = 0; i < catalog.Count(); ++i) {
        const TSoft &soft = catalog.Items(i);
        ReleaseYear(soft.ReleaseDate);
        for (bool full : {false, true}) {
            FormatReleaseDate(soft, full);
            FormatPriceWithChange(soft, full);
        }
        MatchesCriteria(untouched, soft);
        TFilterRec byTitle = untouched;
        byTitle.Keyword = soft.Title;
        if (!MatchesCriteria(byTitle, soft) && untouched.PriceFrom <= soft.Price && soft.Price <= untouched.PriceTo
            && ReleaseYear(soft.ReleaseDate) >= 0 && ReleaseYear(soft.ReleaseDate) <= 9999)
            __builtin_trap();  // a title always finds itself
    }
    for (const TSoftCompare &compare : {TSoftCompare(ComparePlatform), TSoftCompare(CompareReleaseDate),
                                        TSoftCompare(ComparePrice), TSoftCompare(CompareGenre)})
        list.Sort(compare);
    if (list.Count() != catalog.Count())
        __builtin_trap();
    return 0;
}
