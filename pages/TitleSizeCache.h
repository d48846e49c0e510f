// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The size of each catalog title as the list page draws it, measured when a
// row first needs it and kept by catalog index: a title's extent depends
// only on its text and the font, so no search or re-sort measures it again.

#include "catalog/SoftUnit.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTitleSizeCache {
public:
    explicit TTitleSizeCache(const TSofts &catalog);

    // The extent of the title laid out from a corner in the font (empty for
    // an empty title); measured on the first call for the title. The font is
    // the page's title font, the same for the life of the cache.
    QSize SizeOf(int32_t titleIndex, const QFont &font);
    // How many titles have been measured so far.
    int Measurements() const { return measurements_; }

private:
    // The sizes of a run of catalog indices, laid out when one of them is
    // first measured: a catalog of a million titles lays out the few the
    // screen has shown, not room for all.
    static constexpr size_t SizesPerRun = 4096;
    using TRun = std::array<QSize, SizesPerRun>;  // invalid until measured

    const TSofts &catalog_;
    uint64_t loadOfSizes_ = 0;                 // the catalog's LoadNumber() the sizes belong to
    std::vector<std::unique_ptr<TRun>> runs_;  // by catalog index / SizesPerRun
    QImage scratch_;                           // a device to measure on
    int measurements_ = 0;
};
