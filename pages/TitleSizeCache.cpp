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

QSize TTitleSizeCache::SizeOf(int32_t softIndex, const QFont &font)
{
    const TSoft &soft = catalog_.Items(softIndex);  // throws for an index outside the catalog
    // A catalog loaded anew holds other titles under the same indices.
    if (loadOfSizes_ != catalog_.LoadNumber() || sizes_.size() != static_cast<size_t>(catalog_.Count())) {
        sizes_.assign(static_cast<size_t>(catalog_.Count()), QSize());
        loadOfSizes_ = catalog_.LoadNumber();
    }
    QSize &size = sizes_[static_cast<size_t>(softIndex)];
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
