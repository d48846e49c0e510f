// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DumpCommand.h"

#include "catalog/Cp932.h"
#include "catalog/Formatting.h"
#include "catalog/SoftUnit.h"
#include "tools/disc/CatalogSource.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace {

// The record fields by name in record order, the derived flags, then the
// display texts. JSON has no NaN or infinities: such a date prints as null.
nlohmann::ordered_json TitleToJson(const TSoft &soft, int titleIndex)
{
    // An ordered_json keeps keys in the order they are assigned, where a plain json object would
    // sort them by name, so the assignments below fix the field order of the output.
    nlohmann::ordered_json title;
    title["SoftNo"] = titleIndex;
    // The library's dump() throws on a string that is not valid UTF-8, so the CP932 texts are
    // converted here and below before they are stored.
    title["Title"] = Cp932ToUtf8(soft.Title);
    title["Platform"] = soft.Platform;
    title["ReleaseDate"] = soft.ReleaseDate;
    title["Price"] = soft.Price;
    title["PriceTax"] = soft.PriceTax;
    title["Genre"] = soft.Genre;
    title["GenreName"] = Cp932ToUtf8(soft.GenreName);
    title["PrevPrice"] = soft.PrevPrice;
    title["PrevPriceTax"] = soft.PrevPriceTax;
    title["RomInfo"] = Cp932ToUtf8(soft.RomInfo);
    title["Description"] = Cp932ToUtf8(soft.Description);
    title["MediaFiles"] = Cp932ToUtf8(soft.MediaFiles);
    title["TitlePictureFile"] = Cp932ToUtf8(soft.TitlePictureFile);
    title["CoverFile"] = Cp932ToUtf8(soft.CoverFile);
    title["BackCoverFile"] = Cp932ToUtf8(soft.BackCoverFile);
    title["HasCM"] = soft.HasCM;
    title["HasDemo"] = soft.HasDemo;
    title["HasGraph"] = soft.HasGraph;
    title["ReleaseDateText"] = Cp932ToUtf8(FormatReleaseDate(soft, false));
    title["ReleaseDateTextFull"] = Cp932ToUtf8(FormatReleaseDate(soft, true));
    title["PriceText"] = Cp932ToUtf8(FormatPriceWithChange(soft, false));
    title["PriceTextFull"] = Cp932ToUtf8(FormatPriceWithChange(soft, true));
    return title;
}

}  // namespace

int RunDump(const TCommandArgs &args)
{
    // Options are refused in a pass of their own, before the count: "dump a b --x" is told of --x,
    // not of the second file.
    for (const std::string &arg : args) {
        if (arg.starts_with("--"))
            throw TUsageError("unknown option " + arg);
    }
    if (args.size() > 1)
        throw TUsageError("more than one disc or catalog file given");
    TSofts catalog;
    catalog.LoadFromSource(OpenCatalogArgument(args.empty() ? std::string() : args[0]));
    // dump() without an indent stays on one line and escapes line breaks inside texts as \r and
    // \n, so multi-line fields such as MediaFiles cannot split a title's line.
    for (int i = 0; i < catalog.Count(); ++i)
        std::cout << TitleToJson(catalog.Items(i), i).dump() << '\n';
    FinishOutput();
    return 0;
}
