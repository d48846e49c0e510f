// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/TitleSizeCache.h"

#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"

#include <QPainter>

TTitleSizeCache::TTitleSizeCache(const TSofts &catalog)
    : catalog_(catalog), scratch_(1, 1, QImage::Format_ARGB32_Premultiplied)
{
}

QSize TTitleSizeCache::SizeOf(int32_t titleIndex, const QFont &font)
{
    const TListedSoft soft = catalog_.Listed(titleIndex);  // throws for an index outside the catalog
    // A catalog loaded anew holds other titles under the same indices.
    if (loadOfSizes_ != catalog_.LoadNumber()) {
        runs_.clear();
        loadOfSizes_ = catalog_.LoadNumber();
    }
    runs_.resize((static_cast<size_t>(catalog_.Count()) + SizesPerRun - 1) / SizesPerRun);
    std::unique_ptr<TRun> &run = runs_[static_cast<size_t>(titleIndex) / SizesPerRun];
    if (!run)
        run = std::make_unique<TRun>();
    QSize &size = (*run)[static_cast<size_t>(titleIndex) % SizesPerRun];
    if (!size.isValid()) {
        QPainter canvas(&scratch_);
        canvas.setFont(font);
        QRect rect;
        MeasureText(canvas, Cp932ToQString(soft.Title), rect);
        size = rect.size();
        ++measurements_;
    }
    return size;
}
