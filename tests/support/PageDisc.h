// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The disc of the page tests: a test disc with its bmp/ folder, and the
// catalog Softs loaded from records the test builds.

#include "catalog/SoftUnit.h"
#include "platform/Fonts.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/TestDisc.h"
#include "toolkit/DMUnit.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TPageDisc : public TTestDisc {
public:
    TPageDisc() { std::filesystem::create_directory(Root() / "bmp"); }

    // The catalog is emptied before the disc's folder goes.
    ~TPageDisc()
    {
        std::istringstream nothing;
        Softs.LoadFromStream(nothing);
    }

    void LoadCatalog(const std::vector<TRecordFields> &titles) const
    {
        std::istringstream records(BuildCatalog(titles));
        Softs.LoadFromStream(records);
    }

    // A picture of one colour, encoded as BMP or JPEG.
    static TBytes Encode(QSize size, const QColor &color, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format, 100))
            throw std::runtime_error("cannot encode a test picture");
        return {buffer.data().begin(), buffer.data().end()};
    }
};

// A record of the title with the fields `fill` sets; the others as a
// record builder leaves them.
inline TRecordFields Record(const std::string &title, const std::function<void(TRecordFields &)> &fill = {})
{
    TRecordFields fields;
    fields.Title = title;
    if (fill)
        fill(fields);
    return fields;
}

// The main window's central area as the pages see it: its font and size.
inline std::unique_ptr<QWidget> MakeMainWindow(int width, int height)
{
    auto window = std::make_unique<QWidget>();
    window->setFont(WindowFont());
    window->resize(width, height);
    return window;
}

// The page fills the shown window and its panel stands at `top`, centred
// right of the 100-pixel strip, the halving truncating: at widths 600, 601
// and 603 its left is 150, 150 and 151.
template <typename Page>
void ExpectPanelCentredRightOfTheStrip(QWidget &window, Page &page, int top)
{
    window.show();
    for (const auto &[pageWidth, left] : {std::pair{600, 150}, std::pair{601, 150}, std::pair{603, 151}}) {
        window.resize(pageWidth, 500);
        EXPECT_EQ(page.width(), pageWidth);
        EXPECT_EQ(page.Panel()->pos(), QPoint(left, top)) << pageWidth;
    }
}

// The font of a control of the main window at the given size.
inline QFont WindowFontOfSize(int points)
{
    QFont font = WindowFont();
    SetFontSize(font, points);
    return font;
}

// True when every opaque pixel of icon equals the picture's pixel at
// icon's place with its top-left at `at`.
inline bool ShowsIcon(const QImage &picture, const QImage &icon, QPoint at)
{
    const QImage plain = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb pixel = plain.pixel(x, y);
            if (qAlpha(pixel) == 255 && picture.pixel(at + QPoint(x, y)) != (pixel | 0xff000000u))
                return false;
        }
    }
    return true;
}

// The smallest rectangle holding every pixel of text ink inside area: dark
// and without hue, as black text is where it is smoothed; empty when none.
inline QRect TextInkBounds(const QImage &picture, const QRect &area)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            const int high = std::max({pixel.red(), pixel.green(), pixel.blue()});
            const int low = std::min({pixel.red(), pixel.green(), pixel.blue()});
            if (high < 100 && high - low < 16)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}
