// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/LogoParts.h"

#include "toolkit/art/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Continents on the unit disc, before the globe's tilt: rough outlines that
// read as land at a glance, smoothed into curves.
using TOutline = std::vector<QPointF>;

// The points steer the curves and are mostly not touched by them; their order is the order of the
// coast. Some lie beyond the disc, such as (-1.02, 0.20), and DrawGlobe's clip cuts the land
// there.
const std::array<TOutline, 5> Continents = {{
    {{-0.20, -0.78},
     {0.22, -0.86},
     {0.62, -0.70},
     {0.86, -0.42},
     {0.70, -0.24},
     {0.48, -0.30},
     {0.38, -0.08},
     {0.52, 0.08},
     {0.30, 0.16},
     {0.10, 0.00},
     {-0.10, 0.06},
     {-0.30, -0.14},
     {-0.46, -0.40}},
    {{-0.36, 0.08},
     {-0.04, 0.12},
     {0.12, 0.30},
     {0.02, 0.56},
     {-0.14, 0.82},
     {-0.30, 0.62},
     {-0.44, 0.32},
     {-0.52, 0.14}},
    {{0.76, -0.18}, {0.84, -0.26}, {0.86, -0.10}, {0.80, 0.04}, {0.72, 0.10}, {0.74, -0.04}},
    {{-0.98, -0.52}, {-0.72, -0.62}, {-0.64, -0.32}, {-0.84, -0.02}, {-0.74, 0.34}, {-0.90, 0.62}, {-1.02, 0.20}},
    {{0.40, 0.46}, {0.66, 0.40}, {0.74, 0.56}, {0.56, 0.70}, {0.38, 0.62}},
}};

// Runs from midpoint to midpoint of the outline's sides with each corner as the control point, so
// neighbouring curves meet without a kink. Corners (0.40, 0.46) and (0.66, 0.40) join at (0.53,
// 0.43). The start is the midpoint before point 0, where the last curve ends. It needs at least
// one point.
QPainterPath SmoothOutline(const TOutline &points)
{
    const auto mid = [](QPointF a, QPointF b) { return (a + b) / 2; };
    const size_t n = points.size();
    QPainterPath path(mid(points[n - 1], points[0]));
    for (size_t i = 0; i < n; ++i)
        path.quadTo(points[i], mid(points[i], points[(i + 1) % n]));
    path.closeSubpath();
    return path;
}

QPainterPath Disc(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

}  // namespace

QFont TitleLatinFont()
{
    QFont font(QStringLiteral("Liberation Serif"));
    // Not the size on the picture: DrawTitleLine turns the text into a path and scales it to its
    // box.
    font.setPixelSize(64);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QFont TitleKanjiFont()
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(64);
    font.setBold(true);
    return font;
}

// Paint this before the globe: the shadow's centre lies just inside the globe's lower edge, and
// the globe has to cover its upper part.
void DrawGlobeShadow(QPainter &painter, QPointF centre, qreal radius)
{
    const QPointF ground(centre.x() + radius * 0.08, centre.y() + radius * 0.98);
    QRadialGradient shade(ground, radius * 0.85);
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.save();
    // Squashes the circle and its gradient about the ground point, which stays in place. At radius
    // 78 the shadow reaches about 66 sideways and 9 up and down.
    painter.translate(ground);
    painter.scale(1, 0.14);
    painter.translate(-ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(ground, radius * 0.85, radius * 0.85);
    painter.restore();
}

// Paints ocean, land and grid, then the highlight and rim. Land and grid use a tilted space where
// the globe is the unit disc; the highlight and rim are drawn after that space and its clip are
// dropped.
void DrawGlobe(QPainter &painter, QPointF centre, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath disc = Disc(centre, radius);
    const QPointF light(centre.x() - radius * 0.38, centre.y() - radius * 0.42);

    QRadialGradient ocean(centre, radius, light);
    ocean.setColorAt(0, QColor(160, 222, 255));
    ocean.setColorAt(0.55, QColor(40, 124, 224));
    ocean.setColorAt(1, QColor(8, 40, 132));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ocean);
    painter.drawPath(disc);

    // Intersecting keeps the caller's clip, which DrawMagnifier needs to hold the enlarged globe
    // inside its lens.
    painter.setClipPath(disc, Qt::IntersectClip);
    QTransform tilt;
    tilt.translate(centre.x(), centre.y());
    tilt.rotate(-22);
    tilt.scale(radius, radius);
    // Combined with the painter's current transform, so the scaling of the logo or lens still
    // applies.
    painter.setTransform(tilt, true);

    // The light point is taken back into the tilted space, so that land and ocean are lit from the
    // same side.
    QRadialGradient land(QPointF(0, 0), 1, tilt.inverted().map(light));
    land.setColorAt(0, QColor(150, 226, 96));
    land.setColorAt(0.6, QColor(60, 160, 56));
    land.setColorAt(1, QColor(20, 84, 32));
    painter.setBrush(land);
    // Pen widths are scaled along with the disc: 0.012 is about 0.9 at radius 78.
    painter.setPen(QPen(QColor(16, 72, 24), 0.012));
    for (const TOutline &outline : Continents)
        painter.drawPath(SmoothOutline(outline));

    // Meridians as half-ellipses, parallels as straight chords.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 80), 0.014));
    // Sines of 0, 30 and 60 degrees; the first ellipse has no width and falls on the axis.
    for (const qreal turn : {0.0, 0.5, 0.866})
        painter.drawEllipse(QPointF(0, 0), turn, 1.0);
    for (const qreal latitude : {-0.866, -0.5, 0.0, 0.5, 0.866}) {
        // Half the chord at that height of the unit circle: at 0.866 it is 0.5, so the line ends
        // on the globe's edge.
        const qreal half = std::sqrt(1 - latitude * latitude);
        painter.drawLine(QPointF(-half, latitude), QPointF(half, latitude));
    }
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(light, radius * 0.5);
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(disc, shine);
    // Unclipped, so half the rim's width lies outside the disc. The minimum of 1 keeps it visible
    // on small globes: radius 31 would give 0.775.
    painter.strokePath(disc, QPen(QColor(6, 30, 96), std::max(1.0, radius * 0.025)));
    painter.restore();
}

// Works from back to front: handle, collar, lens, then the rim, which hides the collar's inner end
// and the lens's edge. handleEnd must differ from lensCentre, since their distance is a divisor.
void DrawMagnifier(QPainter &painter, QPointF lensCentre, qreal lensRadius, QPointF handleEnd, QPointF globeCentre,
                   qreal globeRadius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The handle, from just outside the rim, with a metal collar.
    const QPointF direction =
        (handleEnd - lensCentre) / std::hypot(handleEnd.x() - lensCentre.x(), handleEnd.y() - lensCentre.y());
    const QPointF collarStart = lensCentre + direction * lensRadius * 1.05;
    const QPointF collarEnd = lensCentre + direction * lensRadius * 1.35;
    // The gradient runs across the handle, at right angles to its direction, so the wood looks
    // round.
    QLinearGradient wood(handleEnd + QPointF(-direction.y(), direction.x()) * lensRadius * 0.2,
                         handleEnd - QPointF(-direction.y(), direction.x()) * lensRadius * 0.2);
    wood.setColorAt(0, QColor(150, 70, 30));
    wood.setColorAt(0.5, QColor(96, 40, 16));
    wood.setColorAt(1, QColor(52, 20, 8));
    painter.setPen(QPen(QBrush(wood), lensRadius * 0.34, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(collarEnd, handleEnd);
    painter.setPen(QPen(QColor(200, 170, 80), lensRadius * 0.26, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(collarStart, collarEnd);

    // The lens shows the globe enlarged, tinted like glass.
    const QPainterPath lens = Disc(lensCentre, lensRadius);
    painter.save();
    painter.setClipPath(lens);
    // Hides the globe of normal size already painted here, which would show wherever the enlarged
    // one leaves a gap.
    painter.fillPath(lens, Qt::white);
    // Enlarges about the lens centre, which stays fixed. With the lens at (150, 168), a globe
    // centre at (104, 188) moves to (83.3, 197).
    painter.translate(lensCentre);
    painter.scale(1.45, 1.45);
    painter.translate(-lensCentre);
    DrawGlobe(painter, globeCentre, globeRadius);
    painter.restore();

    QRadialGradient glass(lensCentre, lensRadius, lensCentre - QPointF(lensRadius, lensRadius) * 0.4);
    glass.setColorAt(0, QColor(255, 255, 255, 110));
    glass.setColorAt(0.5, QColor(220, 240, 255, 30));
    glass.setColorAt(1, QColor(120, 170, 220, 70));
    painter.fillPath(lens, glass);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 200), lensRadius * 0.08, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: the glint spans
    // 105 to 165 degrees, at the upper left.
    painter.drawArc(QRectF(lensCentre - QPointF(lensRadius, lensRadius) * 0.72, QSizeF(lensRadius, lensRadius) * 1.44),
                    105 * 16, 60 * 16);

    // The rim: a gold ring with dark edges.
    QLinearGradient gold(lensCentre - QPointF(lensRadius, lensRadius), lensCentre + QPointF(lensRadius, lensRadius));
    gold.setColorAt(0, QColor(255, 236, 150));
    gold.setColorAt(0.5, QColor(214, 160, 40));
    gold.setColorAt(1, QColor(130, 84, 10));
    const qreal rim = lensRadius * 0.16;
    // Wider than the gold drawn over it, so a dark line stays on both sides: for radius 44, pens
    // of 8.8 and 7.04 leave 0.88 each.
    painter.setPen(QPen(QColor(70, 44, 0), rim + std::max(1.0, lensRadius * 0.04)));
    painter.drawEllipse(lensCentre, lensRadius + rim / 2, lensRadius + rim / 2);
    painter.setPen(QPen(QBrush(gold), rim));
    painter.drawEllipse(lensCentre, lensRadius + rim / 2, lensRadius + rim / 2);
    painter.restore();
}

// Lays ever narrower strokes over each other, so each leaves a band of the one below: shadow,
// white, dark red, then the red face. Only the letters are fitted to the box; halo and shadow
// reach beyond it. The text must have ink, as FitPath divides by its size.
void DrawTitleLine(QPainter &painter, const QString &text, const QFont &font, const QRectF &box,
                   Qt::Alignment alignment, qreal embolden)
{
    QPainterPath raw;
    raw.addText(0, 0, font, text);
    const QPainterPath path = FitPath(raw, box, alignment);
    const QRectF bounds = path.boundingRect();
    const qreal height = bounds.height();
    const qreal extra = height * embolden;
    const auto stroke = [&](const QPainterPath &outline, const QBrush &brush, qreal width) {
        painter.strokePath(outline, QPen(brush, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal offset = std::max(1.0, height * 0.05);
    const QPainterPath shadow = path.translated(offset, offset);
    painter.fillPath(shadow, QColor(0, 0, 0, 70));
    if (extra > 0)
        stroke(shadow, QColor(0, 0, 0, 70), extra);
    // A stroke is centred on the outline, so half of it shows outside. At height 50 without
    // embolden, white reaches 3.5 and dark red 1.5, leaving 2 of white.
    stroke(path, Qt::white, std::max(2.0, height * 0.14) + extra);
    stroke(path, QColor(112, 0, 8), std::max(1.2, height * 0.06) + extra);
    QLinearGradient red(bounds.topLeft(), bounds.bottomLeft());
    red.setColorAt(0, QColor(255, 96, 64));
    red.setColorAt(0.45, QColor(236, 24, 20));
    red.setColorAt(1, QColor(176, 0, 8));
    if (extra > 0)
        stroke(path, red, extra);
    painter.fillPath(path, red);
    painter.restore();
}
