// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the catalog keeps of every title, laid out for scanning: a row of 32
// bytes per title in one array, and the titles' texts packed into a few
// large blocks. A search, a re-sort and the list's rows read these alone.

#include "SoftUnit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTitleListing {
public:
    // A title's numbers and where its texts lie: the title, its folded form,
    // then its genre text where that is not the genre table's entry for its
    // genre code. Its members are named as the title's, so the orderings
    // compare rows as they compare titles.
    struct TRow {
        double ReleaseDate;
        int32_t Platform;
        int32_t Price;
        int32_t Genre;
        uint8_t TitleLength;
        uint8_t GenreNameLength;
        uint16_t Bits;  // the folded title's length and the marks below
        uint64_t Text;  // block number and place in the block
    };

    size_t Count() const { return rows_.size(); }
    // Room for count titles in all, so that appending them moves no row.
    void Reserve(size_t count) { rows_.reserve(count); }
    // Keeps the title as the next row.
    void Append(const TListedSoft &title);
    // Appends the rows of the titles that follow, kept by another listing,
    // taking its text blocks over: no text is copied.
    void Join(TTitleListing &&later);

    const TRow &Row(size_t index) const { return rows_[index]; }
    // The title a row of this listing keeps; its texts are views of the
    // listing's blocks.
    TListedSoft TitleOf(const TRow &row) const;
    TListedSoft operator[](size_t index) const { return TitleOf(rows_[index]); }

private:
    // Where size more bytes go: the last block, or a new one.
    uint64_t Place(size_t size);
    char *TextAt(uint64_t place) const;

    std::vector<TRow> rows_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockUsed_ = 0;  // bytes of the last block in use
};
