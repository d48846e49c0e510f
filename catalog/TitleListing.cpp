// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleListing.h"

#include "Tables.h"

#include <cstring>

namespace {

// A block holds the texts of a few thousand titles; the texts of one title
// never straddle two blocks.
constexpr unsigned BlockBits = 20;
constexpr size_t BlockSize = size_t{1} << BlockBits;

// The marks of TRow::Bits above the folded title's length (at most 510
// bytes: every byte of a title a half-width kana that becomes two).
constexpr uint16_t FoldedLengthMask = 0x3FF;
constexpr uint16_t CmMark = 1 << 10;
constexpr uint16_t DemoMark = 1 << 11;
constexpr uint16_t GraphMark = 1 << 12;
constexpr uint16_t TableGenreMark = 1 << 13;  // the genre text is the genre table's

static_assert(sizeof(TTitleListing::TRow) == 32);

// The genre table's entry for the code, when it is the title's genre text.
bool IsTableGenreName(const TListedSoft &title)
{
    return title.Genre >= 0 && static_cast<size_t>(title.Genre) < GenreNames.size()
           && title.GenreName == GenreNames[static_cast<size_t>(title.Genre)];
}

}  // namespace

void TTitleListing::Append(const TListedSoft &title)
{
    const bool tableGenre = IsTableGenreName(title);
    const std::string_view genreName = tableGenre ? std::string_view() : title.GenreName;
    const size_t size = title.Title.size() + title.NormalizedTitle.size() + genreName.size();
    const uint64_t place = Place(size);
    char *text = TextAt(place);
    for (const std::string_view part : {title.Title, title.NormalizedTitle, genreName}) {
        std::memcpy(text, part.data(), part.size());
        text += part.size();
    }
    const uint16_t marks = (title.HasCM ? CmMark : 0) | (title.HasDemo ? DemoMark : 0)
                           | (title.HasGraph ? GraphMark : 0) | (tableGenre ? TableGenreMark : 0);
    rows_.push_back({title.ReleaseDate, title.Platform, title.Price, title.Genre,
                     static_cast<uint8_t>(title.Title.size()), static_cast<uint8_t>(genreName.size()),
                     static_cast<uint16_t>(title.NormalizedTitle.size() | marks), place});
}

// The later listing's places move past this one's blocks; its last block,
// partly used, stays so.
void TTitleListing::Join(TTitleListing &&later)
{
    const uint64_t shift = uint64_t{blocks_.size()} << BlockBits;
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

TListedSoft TTitleListing::TitleOf(const TRow &row) const
{
    const char *text = TextAt(row.Text);
    const size_t folded = row.Bits & FoldedLengthMask;
    TListedSoft title;
    title.Title = {text, row.TitleLength};
    title.NormalizedTitle = {text + row.TitleLength, folded};
    title.GenreName = row.Bits & TableGenreMark
                          ? std::string_view(GenreNames[static_cast<size_t>(row.Genre)])
                          : std::string_view(text + row.TitleLength + folded, row.GenreNameLength);
    title.Platform = row.Platform;
    title.ReleaseDate = row.ReleaseDate;
    title.Price = row.Price;
    title.Genre = row.Genre;
    title.HasCM = row.Bits & CmMark;
    title.HasDemo = row.Bits & DemoMark;
    title.HasGraph = row.Bits & GraphMark;
    return title;
}

uint64_t TTitleListing::Place(size_t size)
{
    if (blocks_.empty() || blockUsed_ + size > BlockSize) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
        blockUsed_ = 0;
    }
    const uint64_t place = (uint64_t{blocks_.size() - 1} << BlockBits) | blockUsed_;
    blockUsed_ += size;
    return place;
}

char *TTitleListing::TextAt(uint64_t place) const
{
    if (blocks_.empty())
        return nullptr;
    return blocks_[place >> BlockBits].get() + (place & (BlockSize - 1));
}
