// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FindCommand.h"

#include "catalog/Cp932.h"
#include "catalog/FilterRec.h"
#include "catalog/KanaFolding.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "catalog/TitleSort.h"
#include "tools/disc/CatalogSource.h"
#include "tools/disc/CsvOutput.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

// A title found: its catalog index and what the orderings read of it, its
// numbers. A search of a large catalog holds little more than its result.
struct TFoundTitle {
    int32_t TitleIndex;
    int32_t Platform;
    double ReleaseDate;
    int32_t Price;
    int32_t Genre;
};

// The orderings by the names --sort gives them.
struct TNamedOrdering {
    const char *Name;
    TSoftOrdering Ordering;
};

const TNamedOrdering Orderings[] = {
    {"platform", ComparePlatform},
    {"date", CompareReleaseDate},
    {"price", ComparePrice},
    {"genre", CompareGenre},
};

int32_t WholeNumber(const std::string &option, const std::string &text)
{
    int32_t value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        throw TUsageError(option + " " + text + " is outside the 32-bit range");
    if (error != std::errc() || stop != end)
        throw TUsageError(option + " needs a whole number, not '" + text + "'");
    return value;
}

TSoftOrdering OrderingNamed(const std::string &name)
{
    for (const TNamedOrdering &ordering : Orderings) {
        if (name == ordering.Name)
            return ordering.Ordering;
    }
    throw TUsageError("--sort takes platform, date, price or genre, not '" + name + "'");
}

// The criterion a whole-number option sets; none for any other argument.
int32_t TFilterRec::*NumberCriterion(std::string_view option)
{
    static constexpr std::pair<std::string_view, int32_t TFilterRec::*> Criteria[] = {
        {"--genre", &TFilterRec::GenreFilter},    {"--platform", &TFilterRec::PlatformFilter},
        {"--year-from", &TFilterRec::YearFrom},   {"--year-to", &TFilterRec::YearTo},
        {"--price-from", &TFilterRec::PriceFrom}, {"--price-to", &TFilterRec::PriceTo},
    };
    for (const auto &[name, field] : Criteria) {
        if (name == option)
            return field;
    }
    return nullptr;
}

struct TFindRequest {
    std::string Catalog;  // the argument naming it; ./DBFile when none does
    TFilterRec Criteria;
    std::optional<TSoftOrdering> Ordering;
    bool Csv = false;
};

// What an option without a value turns on; none for any other argument.
bool *SwitchOf(TFindRequest &request, std::string_view option)
{
    const std::pair<std::string_view, bool *> switches[] = {
        {"--video", &request.Criteria.VideoOnly},
        {"--fold-kana", &request.Criteria.FoldKana},
        {"--in-description", &request.Criteria.InDescription},
        {"--csv", &request.Csv},
    };
    for (const auto &[name, turned] : switches) {
        if (name == option)
            return turned;
    }
    return nullptr;
}

// The criteria start as an untouched search page gives them.
TFindRequest ParseArguments(const TCommandArgs &args)
{
    TFindRequest request;
    request.Criteria.YearFrom = YearLowerBounds(0);
    request.Criteria.YearTo = YearUpperBounds(0);
    request.Criteria.PriceFrom = PriceLowerBounds(0);
    request.Criteria.PriceTo = PriceUpperBounds(0);
    bool catalogGiven = false;
    std::string keyword;  // UTF-8, until every switch is known
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!arg.starts_with("--")) {
            if (catalogGiven)
                throw TUsageError("more than one disc or catalog file given");
            request.Catalog = arg;
            catalogGiven = true;
            continue;
        }
        if (!seen.insert(arg).second)
            throw TUsageError(arg + " given twice");
        if (bool *const turned = SwitchOf(request, arg)) {
            *turned = true;
            continue;
        }
        auto value = [&]() -> const std::string & {
            if (i + 1 >= args.size())
                throw TUsageError(arg + " needs a value");
            return args[++i];
        };
        TFilterRec &c = request.Criteria;
        if (arg == "--keyword") {
            keyword = value();
        } else if (int32_t TFilterRec::*const field = NumberCriterion(arg)) {
            c.*field = WholeNumber(arg, value());
        } else if (arg == "--sort") {
            request.Ordering = OrderingNamed(value());
        } else {
            throw TUsageError("unknown option " + arg);
        }
    }
    // Folded before it becomes CP932, which has no ゔゕゖ.
    std::optional<std::string> cp932 = Utf8ToCp932(request.Criteria.FoldKana ? FoldKanaUtf8(keyword) : keyword);
    if (!cp932)
        throw TUsageError("the keyword has a character with no CP932 form");
    request.Criteria.Keyword = *cp932;
    return request;
}

}  // namespace

// As the main window runs a search (the whole catalog filtered in file
// order, then re-ordered when asked), reading the catalog file once
// without keeping the titles the search drops.
int RunFind(const TCommandArgs &args)
{
    const TFindRequest request = ParseArguments(args);
    const std::shared_ptr<const TByteSource> catalog = OpenCatalogArgument(request.Catalog);
    // As the search visits them, by part.
    std::vector<std::vector<TFoundTitle>> parts(static_cast<size_t>(TSofts::ScanParts(*catalog)));
    TSofts::ScanSource(*catalog, TFilterMatcher(request.Criteria),
                       [&](int part, int32_t titleIndex, const TListedSoft &title) {
                           parts[static_cast<size_t>(part)].push_back(
                               {titleIndex, title.Platform, title.ReleaseDate, title.Price, title.Genre});
                       });
    std::vector<const TFoundTitle *> listed;
    size_t found = 0;
    for (const std::vector<TFoundTitle> &part : parts)
        found += part.size();
    listed.reserve(found);
    for (const std::vector<TFoundTitle> &part : parts)
        for (const TFoundTitle &title : part)
            listed.push_back(&title);
    if (request.Ordering)
        SortTitlesBy(listed, *request.Ordering);

    if (request.Csv) {
        std::vector<int32_t> indices;
        indices.reserve(listed.size());
        for (const TFoundTitle *title : listed)
            indices.push_back(title->TitleIndex);
        PrintCsv(*catalog, indices);
    } else {
        std::string lines;
        for (const TFoundTitle *title : listed)
            lines.append(std::to_string(title->TitleIndex)).push_back('\n');
        std::cout << lines;
    }
    FinishOutput();
    return 0;
}
