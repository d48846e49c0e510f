// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Shared pieces of the browsing pages' and the main window's tests: the
// image lists, a catalog written as records, a host for pages, pixels.

#include "catalog/SoftUnit.h"
#include "platform/Fonts.h"
#include "tests/support/RecordBuilder.h"
#include "toolkit/DMUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMargins>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <vector>

// Replaces the global catalog with these titles, written as DBFile records.
inline void LoadCatalog(const std::vector<TRecordFields> &titles)
{
    std::istringstream stream(BuildCatalog(titles));
    Softs.LoadFromStream(stream);
}

// The catalog's day count (day 0 is 30 December 1899) of a calendar date.
inline double DayCount(int year, unsigned month, unsigned day)
{
    using namespace std::chrono;
    const sys_days date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    const sys_days origin = std::chrono::year(1899) / December / std::chrono::day(30);
    return static_cast<double>((date - origin).count());
}

// The main window's page area: a shown top-level window with the window font.
// Like the main window, which gives the focus to the page in front, it keeps
// the focus itself: no control takes it when the window shows.
class TPageHost : public QWidget {
public:
    explicit TPageHost(QSize size)
    {
        setFont(WindowFont());
        resize(size);
        setFocus();
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
};

// The main window shows the page in front.
template <typename Page>
Page *Shown(Page *page)
{
    page->show();
    return page;
}

// The window font at a Font.Size.
inline QFont SizedFont(int points)
{
    QFont font = WindowFont();
    SetFontSize(font, points);
    return font;
}

inline int TextWidth(int points, const QString &text)
{
    return QFontMetrics(SizedFont(points)).horizontalAdvance(text);
}

inline QImage Grab(QWidget *widget, const QRect &area = QRect(QPoint(0, 0), QSize(-1, -1)))
{
    return widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle of `area` holding every pixel for which `ink` holds;
// empty when there is none.
inline QRect InkBounds(const QImage &image, const QRect &area, const std::function<bool(QColor)> &ink)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && ink(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A text drawn with its top-left corner at (x, y).
struct TDrawnText {
    int x, y;
    QString text;
};

// The text's dark ink, looked for in its box grown by `around`, lies inside
// the box the font measures for it at (x, y): it is drawn there. Its gray
// shadow, a pixel off, is too light to count.
inline ::testing::AssertionResult DrawnAt(const QImage &image, const QFontMetrics &metrics, const TDrawnText &drawn,
                                          const QMargins &around)
{
    const QRect box(drawn.x, drawn.y, metrics.horizontalAdvance(drawn.text), metrics.height());
    const QRect ink = InkBounds(image, box + around, [](QColor c) { return c.value() < 96; });
    if (ink.isEmpty())
        return ::testing::AssertionFailure() << drawn.text.toStdString() << " is not drawn";
    if (!box.contains(ink))
        return ::testing::AssertionFailure() << drawn.text.toStdString() << " is drawn beside its place";
    return ::testing::AssertionSuccess();
}

inline bool NotWhite(QColor colour)
{
    return colour != QColor(Qt::white);
}

// True when the opaque pixels of `expected` show at (x, y) of `image`.
inline ::testing::AssertionResult ShowsImage(const QImage &image, int x, int y, const QImage &expected)
{
    for (int v = 0; v < expected.height(); ++v)
        for (int u = 0; u < expected.width(); ++u) {
            const QColor want = expected.pixelColor(u, v);
            if (want.alpha() != 255)
                continue;
            const QColor got = image.pixelColor(x + u, y + v);
            if (got != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << u << ", " << v << ") of the image at (" << x << ", " << y << ") is "
                       << got.name().toStdString() << ", expected " << want.name().toStdString();
        }
    return ::testing::AssertionSuccess();
}
