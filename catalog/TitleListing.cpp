// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleListing.h"

#include "KanaFolding.h"
#include "Tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

static_assert(sizeof(TTitleListing::TRow) == 28);

// The genre table's entry for the code, when it is the title's genre text.
bool IsTableGenreName(const TListedSoft &title)
{
    return title.Genre >= 0 && static_cast<size_t>(title.Genre) < GenreNames.size()
           && title.GenreName == GenreNames[static_cast<size_t>(title.Genre)];
}

// A date as a whole number; false when it has a fraction or is no finite
// number within ±2^62: such whole dates are ordered as numbers (no two
// differ by less than a day, and no difference overflows).
bool WholeDate(double date, int64_t &number)
{
    constexpr double Limit = 4611686018427387904.0;  // 2^62
    if (!(std::fabs(date) <= Limit) || std::trunc(date) != date)
        return false;
    number = static_cast<int64_t>(date);
    return true;
}

// The number a row has for one of the orderings; false for a date that
// has no whole number.
bool NumberOf(const TTitleListing::TRow &row, TSoftOrdering::TNumber number, int64_t &key)
{
    switch (number) {
    case TSoftOrdering::Platform: key = row.Platform; return true;
    case TSoftOrdering::Price: key = row.Price; return true;
    case TSoftOrdering::Genre: key = row.Genre; return true;
    case TSoftOrdering::ReleaseDate: break;
    }
    return WholeDate(row.ReleaseDate, key);
}

// Each row's class, classOf(number), in TClass; the largest TClass for a
// row without a number.
template <typename TClass, typename ClassOf>
std::vector<TClass> EachClass(const std::vector<TTitleListing::TRow> &rows, TSoftOrdering::TNumber number,
                              const ClassOf &classOf)
{
    std::vector<TClass> classes(rows.size(), std::numeric_limits<TClass>::max());
    int64_t key = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (NumberOf(rows[i], number, key))
            classes[i] = static_cast<TClass>(classOf(key));
    return classes;
}

// Where each class begins in the order of every title; nothing when a title
// has no class.
template <typename TClass>
std::vector<uint32_t> ClassStarts(const std::vector<TClass> &classOf, uint32_t count)
{
    std::vector<uint32_t> starts(size_t{count} + 1, 0);
    for (const TClass c : classOf) {
        if (c == std::numeric_limits<TClass>::max())
            return {};
        ++starts[size_t{c} + 1];
    }
    for (size_t c = 1; c < starts.size(); ++c)
        starts[c] += starts[c - 1];
    return starts;
}

// A table with a place for every number between the least and the
// greatest is used while it is not much larger than the list of titles;
// otherwise the distinct numbers are sorted.
TTitleListing::TClasses ClassesOf(const std::vector<TTitleListing::TRow> &rows, TSoftOrdering::TNumber number)
{
    TTitleListing::TClasses classes;
    const auto classEach = [&](const auto &classOf) {
        if (classes.Count < std::numeric_limits<uint8_t>::max()) {
            classes.Tiny = EachClass<uint8_t>(rows, number, classOf);
            classes.Starts = ClassStarts(classes.Tiny, classes.Count);
        } else if (classes.Count < std::numeric_limits<uint16_t>::max()) {
            classes.Narrow = EachClass<uint16_t>(rows, number, classOf);
            classes.Starts = ClassStarts(classes.Narrow, classes.Count);
        } else {
            classes.Wide = EachClass<uint32_t>(rows, number, classOf);
            classes.Starts = ClassStarts(classes.Wide, classes.Count);
        }
    };
    int64_t least = std::numeric_limits<int64_t>::max();
    int64_t greatest = std::numeric_limits<int64_t>::min();
    int64_t key = 0;
    for (const TTitleListing::TRow &row : rows) {
        if (NumberOf(row, number, key)) {
            least = std::min(least, key);
            greatest = std::max(greatest, key);
        }
    }
    const uint64_t span = static_cast<uint64_t>(greatest) - static_cast<uint64_t>(least);
    if (least > greatest) {
        classEach([](int64_t) { return 0; });  // no title has a number
    } else if (span < 4 * rows.size() + 65536) {
        std::vector<uint32_t> table(span + 1, 0);
        for (const TTitleListing::TRow &row : rows)
            if (NumberOf(row, number, key))
                table[static_cast<uint64_t>(key - least)] = 1;
        for (uint32_t &place : table) {
            const uint32_t present = place;
            place = classes.Count;
            classes.Count += present;
        }
        classEach([&](int64_t value) { return table[static_cast<uint64_t>(value - least)]; });
    } else {
        std::vector<int64_t> distinct;
        for (const TTitleListing::TRow &row : rows)
            if (NumberOf(row, number, key))
                distinct.push_back(key);
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        classes.Count = static_cast<uint32_t>(distinct.size());
        classEach([&](int64_t value) {
            return std::lower_bound(distinct.begin(), distinct.end(), value) - distinct.begin();
        });
    }
    return classes;
}

}  // namespace

void TTitleListing::Append(const TListedSoft &title)
{
    const bool tableGenre = IsTableGenreName(title);
    const std::string_view genreName = tableGenre ? std::string_view() : title.GenreName;
    const bool ownFold = title.NormalizedTitle == title.Title;
    const std::string_view folded = ownFold ? std::string_view() : title.NormalizedTitle;
    const size_t size = title.Title.size() + folded.size() + genreName.size();
    const uint32_t place = Place(size);
    char *text = TextAt(place);
    for (const std::string_view part : {title.Title, folded, genreName}) {
        if (!part.empty())
            std::memcpy(text, part.data(), part.size());
        text += part.size();
    }
    const uint16_t marks = (title.HasCM ? CmMark : 0) | (title.HasDemo ? DemoMark : 0)
                           | (title.HasGraph ? GraphMark : 0) | (tableGenre ? TableGenreMark : 0)
                           | (title.PriceTax == 1 ? TaxIncludedMark : 0) | (ownFold ? OwnFoldMark : 0)
                           | (HoldsHiragana(title.NormalizedTitle) ? HiraganaMark : 0);
    rows_.push_back({title.ReleaseDate, title.Platform, title.Price, title.Genre,
                     static_cast<uint8_t>(title.Title.size()), static_cast<uint8_t>(genreName.size()),
                     static_cast<uint16_t>(title.NormalizedTitle.size() | marks), place});
}

// The later listing's places move past this one's blocks; its last block,
// partly used, stays so.
void TTitleListing::Join(TTitleListing &&later)
{
    if (blocks_.size() + later.blocks_.size() > MostBlocks)
        throw std::length_error("the catalog's titles take more than 4 GiB");
    const uint32_t shift = static_cast<uint32_t>(blocks_.size() << BlockBits);
    rows_.reserve(rows_.size() + later.rows_.size());
    for (TRow row : later.rows_) {
        row.Text += shift;
        rows_.push_back(row);
    }
    for (std::unique_ptr<char[]> &block : later.blocks_)
        blocks_.push_back(std::move(block));
    blockUsed_ = later.blocks_.empty() ? blockUsed_ : later.blockUsed_;
    later = TTitleListing();
}

void TTitleListing::ClassTitles()
{
    for (const TSoftOrdering::TNumber number :
         {TSoftOrdering::Platform, TSoftOrdering::ReleaseDate, TSoftOrdering::Price, TSoftOrdering::Genre})
        classes_[number] = ClassesOf(rows_, number);
}

uint32_t TTitleListing::Place(size_t size)
{
    if (blocks_.empty() || blockUsed_ + size > BlockSize) {
        if (blocks_.size() == MostBlocks)
            throw std::length_error("the catalog's titles take more than 4 GiB");
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
        blockUsed_ = 0;
    }
    const uint32_t place = static_cast<uint32_t>(((blocks_.size() - 1) << BlockBits) | blockUsed_);
    blockUsed_ += size;
    return place;
}
