// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the catalog keeps of every title, laid out for scanning: a row of 28
// bytes per title in one array, and the titles' texts packed into a few
// large blocks. A search, a re-sort and the list's rows read these alone.

#include "Soft.h"
#include "SoftOrdering.h"
#include "Tables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTitleListing {
public:
    // A title's numbers and where its texts lie: the title, its folded form
    // where that differs from the title (a title of capital letters, kanji
    // and full-width katakana alone is its own), then its genre text where
    // that is not the genre table's entry for its genre code. Its members are named as the title's, so the orderings
    // compare rows as they compare titles. 28 bytes, the date 4-byte
    // aligned: 12 MB less at 3,000,000 titles than at its natural 32.
    struct [[gnu::packed, gnu::aligned(4)]] TRow
    {
        double ReleaseDate;
        int32_t Platform;
        int32_t Price;
        int32_t Genre;
        uint8_t TitleLength;
        uint8_t GenreNameLength;
        uint16_t Bits;  // the folded title's length and the marks below
        uint32_t Text;  // block number and place in the block
    };

    size_t Count() const { return rows_.size(); }
    // Room for count titles in all, so that appending them moves no row.
    void Reserve(size_t count) { rows_.reserve(count); }
    // Keeps the title as the next row. Throws std::length_error once the
    // titles' texts would pass 4 GiB, beyond any disc's catalog.
    void Append(const TListedSoft &title);
    // Appends the rows of the titles that follow, kept by another listing,
    // taking its text blocks over: no text is copied. Throws as Append.
    void Join(TTitleListing &&later);

    const TRow &Row(size_t index) const { return rows_[index]; }
    // The title a row of this listing keeps; its texts are views of the
    // listing's blocks. Inline: a search builds one for every title.
    TListedSoft TitleOf(const TRow &row) const;
    TListedSoft operator[](size_t index) const { return TitleOf(rows_[index]); }
    // Its folded title alone, what a search for a keyword reads.
    std::string_view FoldedTitleOf(const TRow &row) const;
    // True when the row's title names a movie or a picture.
    static bool HasMedia(const TRow &row) { return row.Bits & (CmMark | DemoMark | GraphMark); }
    // False when the row's folded title holds no hiragana, which a search
    // folding kana then need not fold.
    static bool MayHoldHiragana(const TRow &row) { return row.Bits & HiraganaMark; }

    // The titles' classes under one of the four orderings, by catalog
    // index: titles the ordering finds equal share a class, and the classes
    // are numbered in its order from 0, so a list sorts by counting them. A
    // date the ordering cannot class (one with a fraction of a day, which
    // less than a day apart reads as equal; or no finite number) has the
    // largest value of its width: only comparing sorts such titles. The
    // classes take 8 bits each while they are fewer than 255 (platforms,
    // genres, prices), 16 while they are fewer than 65,535 (dates), so a
    // sort reads a small table, and 32 bits beyond; the other two are
    // empty. All are empty until the titles are classed. When every
    // title has a class, Starts holds where each class begins in the order
    // of every title (Count + 1 places, the last the number of titles), so
    // that sorting a list of every title needs no counting; otherwise it is
    // empty.
    struct TClasses {
        std::vector<uint8_t> Tiny;
        std::vector<uint16_t> Narrow;
        std::vector<uint32_t> Wide;
        uint32_t Count = 0;
        std::vector<uint32_t> Starts;
    };
    // Classes every title kept for the four orderings.
    void ClassTitles();
    const TClasses &Classes(TSoftOrdering::TNumber number) const { return classes_[number]; }

private:
    // A block holds the texts of a few thousand titles; the texts of one
    // title never straddle two blocks. A row's place of its texts takes 32
    // bits: at most 4096 blocks.
    static constexpr unsigned BlockBits = 20;
    static constexpr size_t BlockSize = size_t{1} << BlockBits;
    static constexpr size_t MostBlocks = size_t{1} << (32 - BlockBits);
    // The marks of TRow::Bits above the folded title's length (at most 510
    // bytes: every byte of a title a half-width kana that becomes two).
    static constexpr uint16_t FoldedLengthMask = 0x1FF;
    static constexpr uint16_t HiraganaMark = 1 << 9;
    static constexpr uint16_t CmMark = 1 << 10;
    static constexpr uint16_t DemoMark = 1 << 11;
    static constexpr uint16_t GraphMark = 1 << 12;
    static constexpr uint16_t TableGenreMark = 1 << 13;   // the genre text is the genre table's
    static constexpr uint16_t TaxIncludedMark = 1 << 14;  // PriceTax 1
    static constexpr uint16_t OwnFoldMark = 1 << 15;      // the title is its folded form, kept once

    // Where size more bytes go: the last block, or a new one.
    uint32_t Place(size_t size);
    char *TextAt(uint32_t place) const { return blocks_[place >> BlockBits].get() + (place & (BlockSize - 1)); }

    std::vector<TRow> rows_;
    std::array<TClasses, 4> classes_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockUsed_ = 0;  // bytes of the last block in use
};

inline std::string_view TTitleListing::FoldedTitleOf(const TRow &row) const
{
    const char *text = TextAt(row.Text);
    return row.Bits & OwnFoldMark ? std::string_view(text, row.TitleLength)
                                  : std::string_view(text + row.TitleLength, row.Bits & FoldedLengthMask);
}

inline TListedSoft TTitleListing::TitleOf(const TRow &row) const
{
    const char *text = TextAt(row.Text);
    const size_t folded = row.Bits & OwnFoldMark ? 0 : row.Bits & FoldedLengthMask;
    TListedSoft title;
    title.Title = {text, row.TitleLength};
    title.NormalizedTitle = FoldedTitleOf(row);
    title.GenreName = row.Bits & TableGenreMark
                          ? std::string_view(GenreNames[static_cast<size_t>(row.Genre)])
                          : std::string_view(text + row.TitleLength + folded, row.GenreNameLength);
    title.Platform = row.Platform;
    title.ReleaseDate = row.ReleaseDate;
    title.Price = row.Price;
    title.PriceTax = row.Bits & TaxIncludedMark ? 1 : 0;
    title.Genre = row.Genre;
    title.HasCM = row.Bits & CmMark;
    title.HasDemo = row.Bits & DemoMark;
    title.HasGraph = row.Bits & GraphMark;
    return title;
}
