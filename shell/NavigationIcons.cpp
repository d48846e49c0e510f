// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/NavigationIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace {

// Builds the three navigation pictures as icons drawn from code. Each public function passes a
// paint routine to MakeIcon, which wraps it in a TDrawnIcon engine. When Qt asks the engine for a
// size and mode, it runs the routine through Draw, grays the result unless the mode is Active, and
// caches the pixmap. The routines always work in 22 × 22 coordinates, and Draw scales the painter
// to the pixels wanted.
constexpr int IconSize = 22;

using TArt = std::function<void(QPainter &)>;

// The picture drawn in its 22 × 22 space onto size × size pixels.
QImage Draw(const TArt &paint, QSize size = QSize(IconSize, IconSize))
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (size != QSize(IconSize, IconSize))
        painter.scale(size.width() / qreal(IconSize), size.height() / qreal(IconSize));
    paint(painter);
    return image;
}

QImage Grayed(const QImage &colour)
{
    QImage gray = colour;
    for (int y = 0; y < gray.height(); ++y) {
        // The cast to QRgb relies on the 32-bit format Draw chose. That format keeps colour and
        // alpha apart, so the colour can change while the soft edges stay.
        auto *line = reinterpret_cast<QRgb *>(gray.scanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            // qGray weighs the channels 11:16:5 over 32, so the green (96, 208, 96) becomes level
            // 152.
            const int level = qGray(line[x]);
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return gray;
}

// The picture drawn anew at whatever size it is asked for, so that a screen
// of any pixel ratio gets it at its own resolution: in colour in Active
// mode, gray in Normal mode, and in the other modes as the style makes them
// from the gray one.
class TDrawnIcon : public QIconEngine {
public:
    explicit TDrawnIcon(TArt art) : art_(std::move(art)) {}

    // The copy shares no cached pixmaps and draws its own.
    QIconEngine *clone() const override { return new TDrawnIcon(art_); }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    // Each size and mode is drawn once, on first need.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // The state is left out of the key because the On and Off pictures are the same.
        const auto key = std::tuple(size.width(), size.height(), mode);
        auto drawn = drawn_.find(key);
        if (drawn == drawn_.end())
            drawn = drawn_.emplace(key, DrawnPixmap(size, mode)).first;
        return drawn->second;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        // At ratio 2 a 22 × 22 rectangle asks for 44 × 44 pixels; marking the pixmap with that
        // ratio makes it cover 22 × 22 units again.
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto *argument = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            argument->pixmap = pixmap(argument->size, argument->mode, argument->state);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    QPixmap DrawnPixmap(const QSize &size, QIcon::Mode mode) const
    {
        const QImage colour = Draw(art_, size);
        if (mode == QIcon::Active)
            return QPixmap::fromImage(colour);
        QPixmap gray = QPixmap::fromImage(Grayed(colour));
        if (mode == QIcon::Normal)
            return gray;
        // Disabled and Selected get here; the style derives them from the gray picture and the
        // application's palette.
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, gray, &option);
    }

    TArt art_;
    std::map<std::tuple<int, int, QIcon::Mode>, QPixmap> drawn_;
};

QIcon MakeIcon(TArt art)
{
    // The QIcon takes ownership of the engine and deletes it with its last copy.
    return QIcon(new TDrawnIcon(std::move(art)));
}

void Triangle(QPainter &painter, const QPolygonF &corners)
{
    // The gradient runs down the picture's own coordinates, just past the corners at 3.5 and 18.5,
    // so it scales with the shape.
    QLinearGradient fill(0, 3, 0, 19);
    fill.setColorAt(0, QColor(96, 208, 96));
    fill.setColorAt(1, QColor(16, 128, 32));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(8, 72, 16), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(corners);
}

}  // namespace

QIcon PrevIcon()
{
    return MakeIcon([](QPainter &painter) { Triangle(painter, QPolygonF({{16.5, 3.5}, {16.5, 18.5}, {4.5, 11.0}})); });
}

QIcon NextIcon()
{
    // PrevIcon's corners mirrored about x = 11: 16.5 becomes 5.5 and 4.5 becomes 17.5.
    return MakeIcon([](QPainter &painter) { Triangle(painter, QPolygonF({{5.5, 3.5}, {5.5, 18.5}, {17.5, 11.0}})); });
}

QIcon SearchIcon()
{
    return MakeIcon([](QPainter &painter) {
        // The page, its corner folded, with lines of text.
        QPainterPath page;
        // At 22 × 22 a pen of width 1 centred on a half coordinate fills exactly one pixel row or
        // column, which keeps straight edges sharp.
        page.moveTo(2.5, 1.5);
        page.lineTo(11.5, 1.5);
        page.lineTo(15.5, 5.5);
        page.lineTo(15.5, 19.5);
        page.lineTo(2.5, 19.5);
        page.closeSubpath();
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
        painter.drawPolyline(QPolygonF({{11.5, 1.5}, {11.5, 5.5}, {15.5, 5.5}}));
        painter.setPen(QPen(QColor(64, 96, 192), 1));
        for (int y = 8; y <= 16; y += 2)
            painter.drawLine(QPointF(4.5, y + 0.5), QPointF(12.5, y + 0.5));

        // The magnifying glass over the lower right of the page.
        painter.setPen(QPen(QColor(128, 72, 24), 3, Qt::SolidLine, Qt::RoundCap));
        // The handle comes before the lens, whose rim then covers its inner end.
        painter.drawLine(QPointF(16.5, 16.5), QPointF(20.0, 20.0));
        painter.setPen(QPen(Qt::black, 1.6));
        painter.setBrush(QColor(160, 216, 255, 200));
        painter.drawEllipse(QPointF(13.0, 13.0), 4.6, 4.6);
        painter.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap));
        // Angles count in sixteenths of a degree, anticlockwise from three o'clock: 100° to 170°
        // puts the glint at the upper left.
        painter.drawArc(QRectF(10.4, 10.4, 5.2, 5.2), 100 * 16, 70 * 16);
    });
}
