// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's icon, drawn from the logo's globe and magnifying glass.

#include "toolkit/art/Art.h"

#include <gtest/gtest.h>

namespace {

// Where a point of the logo's own 258 × 285 space lies in an icon of size.
QPoint InIcon(QPointF logo, int size)
{
    return QPointF((logo.x() - 18) * size / 232, (logo.y() - 82) * size / 232).toPoint();
}

}  // namespace

TEST(ProgramIcon, GlobeAndGlassOnATransparentSquareAtEverySize)
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage icon = DrawProgramIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << size << " at " << corner.x() << "," << corner.y();

        // The globe outside the lens: opaque, more blue or green than red.
        const QColor globe = icon.pixelColor(InIcon(QPointF(60, 200), size));
        EXPECT_EQ(globe.alpha(), 255) << size;
        EXPECT_GT(std::max(globe.blue(), globe.green()), globe.red()) << size;

        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(icon.pixel(x, y)) == 255;
        const double cover = double(opaque) / (size * size);
        EXPECT_GT(cover, 0.25) << size;  // fills its square, not a speck in it
        EXPECT_LT(cover, 0.8) << size;   // a shape, not a tile
    }
}
