// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a screen of more pixels than its logical ones (CTest
// runs this program at QT_SCALE_FACTOR 2 and 1.5): the program's own
// pictures are drawn at the screen's resolution, and the keyboard's marks go
// where they went, leaving nothing behind.
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "shell/MainFormUnit.h"
#include "shell/NavigationIcons.h"
#include "shell/ToolbarButton.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageDisc.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/ShownMainForm.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"

#include <QApplication>
#include <QBackingStore>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

namespace {

class DevicePixelsTest : public TShownMainFormTest {
protected:
    DevicePixelsTest() : TShownMainFormTest(MakeDisc) {}

    static void MakeDisc(const TPageDisc &onto)
    {
        std::vector<TRecordFields> titles;
        for (int title = 0; title < 20; ++title)
            titles.push_back(Record("Title " + std::to_string(title)));
        onto.LoadCatalog(titles);
    }

    // What the window shows of the widget's area as it stands in the
    // window's backing store (no fresh painting), in device pixels.
    QImage Shown(QWidget *widget, const QRect &area)
    {
        QCoreApplication::processEvents();
        QPaintDevice *store = form.backingStore()->paintDevice();
        EXPECT_EQ(store->devType(), QInternal::Image);
        const auto *pixels = static_cast<const QImage *>(store);
        const QRect inWindow(widget->mapTo(&form, area.topLeft()), area.size());
        const qreal ratio = pixels->devicePixelRatio();
        const QRect device(
            QPoint(qFloor(inWindow.left() * ratio), qFloor(inWindow.top() * ratio)),
            QPoint(qCeil((inWindow.right() + 1) * ratio) - 1, qCeil((inWindow.bottom() + 1) * ratio) - 1));
        EXPECT_TRUE(pixels->rect().contains(device));
        return pixels->copy(device).convertToFormat(QImage::Format_RGB32);
    }

    static qreal Ratio() { return qApp->devicePixelRatio(); }
};

// Fine detail: how much neighbouring device pixels differ inside each
// aligned square of ratio × ratio pixels, which a logical pixel scaled up
// fills with one colour.
double FineDetail(const QImage &image, int ratio)
{
    double detail = 0;
    for (int y = 0; y + ratio <= image.height(); y += ratio)
        for (int x = 0; x + ratio <= image.width(); x += ratio) {
            int low = 255 * 3;
            int high = 0;
            for (int dy = 0; dy < ratio; ++dy)
                for (int dx = 0; dx < ratio; ++dx) {
                    const QRgb pixel = image.pixel(x + dx, y + dy);
                    const int level = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
                    low = std::min(low, level);
                    high = std::max(high, level);
                }
            detail += high - low;
        }
    return detail;
}

// How much neighbouring pixels differ in all: the picture's edges, at any
// resolution.
double Variation(const QImage &image)
{
    const auto level = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
    };
    double variation = 0;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x)
            variation += std::abs(level(x + 1, y) - level(x, y)) + std::abs(level(x, y + 1) - level(x, y));
    return variation;
}

size_t Colours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The picture as a scale-1 program drew it on this screen: its logical
// pixels scaled up by the painter.
QImage ScaledUp(const QImage &logical, qreal ratio)
{
    QImage device(QSize(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio)), QImage::Format_RGB32);
    device.setDevicePixelRatio(ratio);
    device.fill(Qt::white);
    QPainter painter(&device);
    painter.drawImage(QPoint(0, 0), logical);
    painter.end();
    device.setDevicePixelRatio(1);
    return device;
}

TEST_F(DevicePixelsTest, TheLogoTheSearchPictureAndABadgeHaveTheScreensDetail)
{
    ASSERT_EQ(Ratio(), 2) << "run at QT_SCALE_FACTOR=2";
    // A crop across the globe and the magnifier, and the search picture.
    const QRect logoCrop(60, 120, 120, 120);
    QWidget *title = probe.TitlePage()->Panel()->BackBox();
    const QImage logo = Grab(title, logoCrop);
    ASSERT_EQ(logo.size(), logoCrop.size() * 2);
    const QImage logoBefore = ScaledUp(DM->ImageTitleLogo.Image(0), 2).copy(QRect(logoCrop.topLeft() * 2, logo.size()));

    TToolbarButton *search = probe.SearchButton();
    QTest::mouseMove(search, QPoint(25, 10));  // in colour
    const QRect iconRect(search->width() / 2 - 11, 2, 22, 22);
    const QImage icon = Grab(search, iconRect);
    const QImage iconBefore = ScaledUp(SearchIcon().pixmap(QSize(22, 22), 1.0, QIcon::Active).toImage(), 2);
    // A genre badge of the list, drawn as the list draws it on this screen.
    QImage badge(QSize(DM->ImageGenre.Width(), DM->ImageGenre.Height()) * 2, QImage::Format_RGB32);
    badge.setDevicePixelRatio(2);
    badge.fill(Qt::white);
    QPainter painter(&badge);
    DM->ImageGenre.Draw(painter, 0, 0, 0);
    painter.end();
    badge.setDevicePixelRatio(1);
    const QImage badgeBefore = ScaledUp(DM->ImageGenre.Image(0), 2);

    for (const auto &[name, shown, before] :
         {std::tuple{"logo", logo, logoBefore}, std::tuple{"search", icon, iconBefore},
          std::tuple{"badge", badge, badgeBefore}}) {
        SCOPED_TRACE(name);
        std::printf("%s: fine detail %.0f (before %.0f), colours %zu (before %zu)\n", name, FineDetail(shown, 2),
                    FineDetail(before, 2), Colours(shown), Colours(before));
        EXPECT_GT(FineDetail(shown, 2), 0.1 * Variation(shown));
        EXPECT_GT(Colours(shown), Colours(before) * 3 / 2);
    }
}

// The keyboard's dotted mark on the list goes with the row cursor, also
// where its edges fall between device pixels.
TEST_F(DevicePixelsTest, TheRowCursorsMarkLeavesNothingBehind)
{
    Click(probe.TitlePage()->StartLabel);
    Click(probe.SearchPage()->Panel()->RunButton);
    ASSERT_EQ(probe.PageIndex(), ListPageNumber);
    TSoftListPage *list = probe.SoftListPage();
    QWidget *rows = list->RowsBox();
    ASSERT_TRUE(rows->hasFocus());
    const auto band = [&](int row) { return QRect(0, 50 * row, rows->width(), 50); };
    std::vector<QImage> atRest;
    for (int row = 0; row < 4; ++row)
        atRest.push_back(Shown(rows, band(row)));

    QTest::keyClick(rows, Qt::Key_Down);  // the mark shows on row 0
    ASSERT_EQ(list->CurrentRow(), 0);
    EXPECT_NE(Shown(rows, band(0)), atRest[0]);
    for (int row = 1; row < 4; ++row) {
        QTest::keyClick(rows, Qt::Key_Down);
        ASSERT_EQ(list->CurrentRow(), row);
        EXPECT_NE(Shown(rows, band(row)), atRest[size_t(row)]) << row;
        EXPECT_EQ(Shown(rows, band(row - 1)), atRest[size_t(row - 1)]) << row - 1;
    }
}

}  // namespace
