// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/DemoArt.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace {

// A repeatable sequence of pseudo-random numbers: the disc must come out
// the same on every build.
class TSequence {
public:
    // Multiplying spreads neighbouring seeds apart. The product may wrap, which is well defined
    // for unsigned numbers, so one seed gives one sequence everywhere.
    explicit TSequence(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Steps the state once and returns a number from 0 to bound - 1. The bound is a divisor and so
    // must be above zero.
    int Next(int bound)
    {
        state_ = state_ * 1664525u + 1013904223u;
        // The lowest bits of a generator of this kind repeat after a few steps, so eight of them
        // are dropped before the remainder is taken.
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(bound));
    }

private:
    // Each Next call changes this, so adding, dropping or reordering calls changes all that is
    // drawn from the sequence afterwards.
    uint32_t state_;
};

// Wraps the hue so that callers can add offsets freely: 220 + 180 = 400 becomes 40. The remainder
// of a negative hue stays negative, so hues must start at zero or above.
QColor Tint(int hue, int saturation, int value)
{
    return QColor::fromHsv(hue % 360, saturation, value);
}

// Draws back to front: sky, stars, ship, four round targets, shot. Nothing is remembered between
// frames; each position is computed from the time alone, so frames can be drawn in any order.
void DrawSpace(QPainter &p, const QRect &r, int hue, double time)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, Tint(hue, 200, 60));
    sky.setColorAt(1, Qt::black);
    p.fillRect(r, sky);
    // Seeded afresh on each call, so every frame gets the same 60 stars and only the time moves
    // them.
    TSequence stars(static_cast<uint32_t>(hue));
    for (int i = 0; i < 60; ++i) {
        const int speed = 10 + stars.Next(40);
        // Stars move left and come back on the right. The width is added between two remainders
        // because % keeps the sign: in a width of 160, a star at 20 that has moved 90 gives -70,
        // then 90.
        const int x =
            r.left() + ((stars.Next(r.width()) - static_cast<int>(time * speed)) % r.width() + r.width()) % r.width();
        const int y = r.top() + stars.Next(r.height());
        // Speeds run from 10 to 49 pixels a second; the fast stars are white and the slower ones
        // dim, which gives depth.
        p.setPen(speed > 35 ? Qt::white : QColor(140, 140, 170));
        p.drawPoint(x, y);
    }
    // Lengths are counted in twelfths of the height, so the scene keeps its proportions at any
    // picture size.
    const double unit = r.height() / 12.0;
    const QPointF ship(r.left() + 2.5 * unit, r.center().y() + std::sin(time * 2) * 2 * unit);
    // Nose, upper tail, notch and lower tail, in drawing order; the notch lies ahead of the two
    // tail points and makes the hull an arrowhead.
    const QPointF hull[] = {ship + QPointF(2 * unit, 0), ship + QPointF(-unit, -unit), ship + QPointF(-0.5 * unit, 0),
                            ship + QPointF(-unit, unit)};
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Tint(hue + 180, 120, 230));
    p.drawPolygon(hull, 4);
    p.setBrush(Tint(hue + 60, 255, 255));
    for (int i = 0; i < 4; ++i) {
        // The targets follow each other 3.5 units apart. The path is two units longer than the
        // width, so a target of radius 0.8 has left the picture on the left before it starts again
        // at the right edge.
        const double x = r.right() - std::fmod(time * 3 * unit + i * 3.5 * unit, r.width() + 2 * unit);
        const double y = r.center().y() + std::sin(time * 3 + i) * 4 * unit;
        p.drawEllipse(QPointF(x, y), 0.8 * unit, 0.8 * unit);
    }
    p.setPen(QPen(QColor(255, 240, 120), 2));
    // The shot starts at the nose and is measured from the ship's present position, so it also
    // rises and falls with the ship.
    const double shot = std::fmod(time * 12 * unit, r.width());
    p.drawLine(ship + QPointF(2 * unit + shot, 0), ship + QPointF(3 * unit + shot, 0));
}

// Draws a court seen from above with two players and a ball that flies between them; only the ball
// depends on the time.
void DrawField(QPainter &p, const QRect &r, int hue, double time)
{
    // The remainder keeps the ground between hues 90 and 149, so it stays green for whatever hue a
    // series has; the court is held between 10 and 49 in the same way.
    p.fillRect(r, Tint(90 + hue % 60, 150, 140));
    const QRect court = r.adjusted(r.width() / 8, r.height() / 8, -r.width() / 8, -r.height() / 8);
    p.fillRect(court, Tint(hue % 40 + 10, 110, 180));
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(court);
    p.drawLine(court.left(), court.center().y(), court.right(), court.center().y());
    p.drawLine(court.center().x(), court.top() + court.height() / 4, court.center().x(),
               court.bottom() - court.height() / 4);
    const double unit = r.height() / 12.0;
    // One crossing takes 1.2 seconds, and the phase runs from 0 to 2 for there and back. At 1.8
    // seconds it is 1.5, so the ball is halfway on its return.
    const double phase = std::fmod(time / 1.2, 2.0);
    const double along = phase < 1 ? phase : 2 - phase;  // back and forth between the players
    const QPointF near(court.center().x() - 2 * unit, court.bottom() - unit);
    const QPointF far(court.center().x() + 2 * unit, court.top() + unit);
    // The sine lifts the ball by up to two units in mid-flight and by nothing at either end, so it
    // meets both players at their own height.
    const QPointF ball = near + (far - near) * along - QPointF(0, std::sin(along * M_PI) * 2 * unit);
    p.setPen(Qt::NoPen);
    p.setBrush(Tint(hue + 200, 200, 220));
    p.drawRoundedRect(QRectF(near.x() - unit, near.y() - 0.5 * unit, 2 * unit, 1.2 * unit), 3, 3);
    p.setBrush(Tint(hue + 20, 200, 220));
    p.drawRoundedRect(QRectF(far.x() - unit, far.y() - 0.7 * unit, 2 * unit, 1.2 * unit), 3, 3);
    p.setBrush(QColor(250, 250, 120));
    p.drawEllipse(ball, 0.4 * unit, 0.4 * unit);
}

// Draws a tiled overworld with a walking figure. The ground comes from a formula of tile position
// and hue, not from random numbers, so it stands still from frame to frame.
void DrawMap(QPainter &p, const QRect &r, int hue, double time)
{
    // The lower limit also keeps the tile from becoming zero in a very low area, where the loops
    // below would never end.
    const int tile = std::max(6, r.height() / 10);
    // Counting goes on while a tile starts inside the area, so the last row and column may stick
    // out; the clip set by DrawScene cuts them off.
    for (int ty = 0; ty * tile < r.height(); ++ty) {
        for (int tx = 0; tx * tile < r.width(); ++tx) {
            // The sum lies between -2 and 2: water below -0.6, grass up to 0.9, bare rock above.
            // Trees stand on the upper grass and peaks start at 1.3. With hue 0 the first tile is
            // 0 + 1 = 1, which is rock without a peak.
            const double height = std::sin(tx * 0.7 + hue) + std::cos(ty * 0.9 + hue * 0.3);
            QColor ground = height < -0.6  ? QColor(40, 90, 200)
                            : height < 0.9 ? QColor(90, 170, 70)
                                           : QColor(150, 110, 70);
            const QRect cell(r.left() + tx * tile, r.top() + ty * tile, tile, tile);
            p.fillRect(cell, ground);
            if (height > 0.4 && height < 0.9) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 100, 40));
                p.drawEllipse(cell.adjusted(1, 1, -1, -1));
            } else if (height >= 1.3) {
                const QPointF peak[] = {QPointF(cell.center().x(), cell.top() + 1), cell.bottomLeft(),
                                        cell.bottomRight()};
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(110, 80, 60));
                p.drawPolygon(peak, 3);
            }
        }
    }
    // The figure walks two tiles a second from column 2 and jumps back after eight tiles, that is
    // every four seconds.
    const double step = std::fmod(time * 2, 8.0);
    const QPointF hero(r.left() + tile * (2 + step) + tile / 2.0, r.top() + tile * 4.5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Tint(hue, 220, 240));
    p.drawEllipse(hero, tile * 0.35, tile * 0.35);
    p.setBrush(Qt::red);
    p.drawRect(QRectF(hero.x() - tile * 0.3, hero.y() + tile * 0.3, tile * 0.6, tile * 0.4));
}

// Draws a well with a fixed heap at the bottom and one piece falling onto it.
void DrawBlocks(QPainter &p, const QRect &r, int hue, double time)
{
    p.fillRect(r, Tint(hue, 120, 50));
    const int cell = std::max(6, r.height() / 12);
    const int columns = 8;
    // The well is eight cells wide and centred, with half a cell left free above and below.
    const QRect well(r.center().x() - columns * cell / 2, r.top() + cell / 2, columns * cell, r.height() - cell);
    p.fillRect(well, QColor(15, 15, 25));
    p.setPen(QPen(Qt::lightGray, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so this outline
    // runs just outside the well and covers no block.
    p.drawRect(well.adjusted(-1, -1, 0, 0));
    const auto block = [&](int column, int row, const QColor &colour) {
        // Rows count upwards from 0 at the floor. QRect's bottom() is the last row of pixels
        // inside, hence the + 1: with cells of 10 and bottom 104, row 0 covers 95 to 104.
        const QRect box(well.left() + column * cell, well.bottom() - (row + 1) * cell + 1, cell, cell);
        p.fillRect(box.adjusted(1, 1, -1, -1), colour);
        p.fillRect(QRect(box.left() + 1, box.top() + 1, cell - 2, 2), colour.lighter(150));
    };
    // Seeded from the hue on each call, so the heap is the same in every frame. About one cell in
    // five stays empty, and a colour is drawn from the sequence only for a filled one.
    TSequence heap(static_cast<uint32_t>(hue) + 7);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < columns; ++column)
            if (heap.Next(5) != 0)
                block(column, row, Tint(heap.Next(6) * 60, 200, 230));
    const int rows = well.height() / cell;
    // The piece drops three rows a second from row rows - 1 to row 4, right on top of the four
    // heap rows, then starts again. A height of 180 gives 11 rows, so it goes from 10 to 4 in
    // seven steps. There must be more than four rows, as rows - 4 is a divisor.
    const int fall = rows - 1 - static_cast<int>(time * 3) % (rows - 4);
    const QColor piece = Tint(hue + 120, 220, 250);
    block(3, fall, piece);
    block(4, fall, piece);
    block(4, fall + 1, piece);
    block(5, fall + 1, piece);
}

// Draws a road that narrows to the horizon, with centre stripes coming nearer and a car swaying in
// front. No outline is wanted from the road onwards, so the pen is switched off once and stays
// off.
void DrawRoad(QPainter &p, const QRect &r, int hue, double time)
{
    const int horizon = r.top() + r.height() * 2 / 5;
    QLinearGradient sky(r.topLeft(), QPointF(r.left(), horizon));
    sky.setColorAt(0, Tint(hue + 200, 160, 200));
    sky.setColorAt(1, Tint(hue + 30, 80, 255));
    p.fillRect(QRect(r.left(), r.top(), r.width(), horizon - r.top()), sky);
    // The + 1 takes in the last row of pixels, which bottom() names; sky and ground together thus
    // cover the whole area.
    p.fillRect(QRect(r.left(), horizon, r.width(), r.bottom() - horizon + 1), QColor(70, 150, 60));
    const QPointF road[] = {QPointF(r.center().x() - 4, horizon), QPointF(r.center().x() + 4, horizon),
                            QPointF(r.right() - r.width() / 10.0, r.bottom() + 1),
                            QPointF(r.left() + r.width() / 10.0, r.bottom() + 1)};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 95));
    p.drawPolygon(road, 4);
    p.setBrush(Qt::white);
    const double depth = r.bottom() - horizon;
    for (int i = 0; i < 6; ++i) {
        const double t = std::fmod(i / 6.0 + time * 0.8, 1.0);  // 0 at the horizon, 1 in front
        // Squaring gives the perspective: stripes crowd at the horizon and speed up as they come
        // near. Halfway through its run, at t = 0.5, a stripe is only a quarter of the way down.
        const double y = horizon + depth * t * t;
        // Stripes grow with t too; the minimum of one pixel keeps those near the horizon visible.
        const double h = std::max(1.0, depth * 0.08 * t);
        const double w = 1 + 4 * t;
        p.drawRect(QRectF(r.center().x() - w / 2, y, w, h));
    }
    const double unit = r.height() / 12.0;
    const double sway = std::sin(time * 1.5) * unit;
    const QRectF car(r.center().x() - 1.6 * unit + sway, r.bottom() - 2.4 * unit, 3.2 * unit, 1.8 * unit);
    p.setBrush(Tint(hue, 230, 230));
    p.drawRoundedRect(car, 3, 3);
    p.setBrush(Qt::black);
    // The wheels are drawn after the body and stick out by 0.3 units on either side.
    p.drawRect(QRectF(car.left() - 0.3 * unit, car.bottom() - 0.8 * unit, 0.5 * unit, 0.8 * unit));
    p.drawRect(QRectF(car.right() - 0.2 * unit, car.bottom() - 0.8 * unit, 0.5 * unit, 0.8 * unit));
}

// Draws an evening sky, moon, cloud, hills and a castle from back to front. The cloud alone moves
// with the time.
void DrawLandscape(QPainter &p, const QRect &r, int hue, double time)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, Tint(hue + 230, 200, 90));
    sky.setColorAt(1, Tint(hue + 300, 120, 220));
    p.fillRect(r, sky);
    const double unit = r.height() / 12.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 200));
    p.drawEllipse(QPointF(r.right() - 3 * unit, r.top() + 2.5 * unit), 1.3 * unit, 1.3 * unit);
    p.setBrush(QColor(255, 255, 255, 170));
    // The cloud starts three units left of the picture and is five wide. The path of width plus
    // six units takes it wholly past the right edge before it starts over.
    const double drift = std::fmod(time * unit, r.width() + 6 * unit);
    p.drawEllipse(QRectF(r.left() - 3 * unit + drift, r.top() + 1.5 * unit, 5 * unit, 1.2 * unit));
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom() + 1);
    // The ridge is sampled every four pixels and stays between 1.5 and 4.5 units above the bottom;
    // the hue shifts the wave, so series differ in their hills.
    for (int x = 0; x <= r.width(); x += 4)
        hills.lineTo(r.left() + x, r.bottom() - 3 * unit - std::sin(x * 0.05 + hue) * 1.5 * unit);
    hills.lineTo(r.right() + 1, r.bottom() + 1);
    p.setBrush(Tint(hue + 120, 140, 90));
    p.drawPath(hills);
    p.setBrush(QColor(30, 25, 40));
    const double base = r.bottom() - 3.5 * unit;
    const double left = r.left() + r.width() * 0.3;
    p.drawRect(QRectF(left, base - 2 * unit, 3 * unit, 2 * unit + 1));
    for (int tower = 0; tower < 2; ++tower) {
        // The towers are 1.2 units wide and overhang the three-unit wall by 0.3 at both ends.
        const double x = left + tower * 2.4 * unit - 0.3 * unit;
        p.drawRect(QRectF(x, base - 3.5 * unit, 1.2 * unit, 3.5 * unit));
        const QPointF roof[] = {QPointF(x - 0.2 * unit, base - 3.5 * unit), QPointF(x + 0.6 * unit, base - 4.6 * unit),
                                QPointF(x + 1.4 * unit, base - 3.5 * unit)};
        p.drawPolygon(roof, 3);
    }
}

// A text with a dark outline, for names over a scene.
void DrawOutlinedText(QPainter &p, const QPointF &baseline, const QString &text, const QFont &font, const QColor &fill)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The stroke goes first because it is centred on the letters' edge: the fill then covers its
    // inner half and leaves an outline of about 1.5 pixels.
    p.strokePath(path, QPen(QColor(20, 20, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
    // Antialiasing is left off whatever it was before, so a caller that wants it must set it
    // again.
    p.setRenderHint(QPainter::Antialiasing, false);
}

QFont JapaneseFont(int pixelSize)
{
    // Sizes are given in pixels, so the layout does not depend on the screen's resolution. Where
    // the family is not installed, Qt takes another font and the text widths change.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

QFont LatinFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The largest pixel size up to `size` at which the text fits the width.
QFont Fitted(QFont font, const QString &text, int width)
{
    // At 8 pixels the search stops even if the text is still too wide. The font needs a pixel
    // size: one set in points reports -1 here and would be returned as it came.
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

}  // namespace

// Works for every motif through one clip, so the scenes may draw past their edges. Each scene
// paints its whole area, which callers rely on when they pass a new, unfilled image.
void DrawScene(QPainter &painter, const QRect &area, TSceneMotif motif, int hue, double time)
{
    // Saves the caller's pen, brush and clip, which the scenes overwrite freely; the restore at
    // the end must match it.
    painter.save();
    painter.setClipRect(area);
    switch (motif) {
    case TSceneMotif::Space: DrawSpace(painter, area, hue, time); break;
    case TSceneMotif::Field: DrawField(painter, area, hue, time); break;
    case TSceneMotif::Map: DrawMap(painter, area, hue, time); break;
    case TSceneMotif::Blocks: DrawBlocks(painter, area, hue, time); break;
    case TSceneMotif::Road: DrawRoad(painter, area, hue, time); break;
    case TSceneMotif::Landscape: DrawLandscape(painter, area, hue, time); break;
    }
    painter.restore();
}

QImage DrawTitlePicture(const TDemoSeries &series)
{
    // Painted in 32 bits and converted at the end, because QPainter cannot draw on an indexed
    // image.
    QImage image(series.TitlePictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    DrawScene(p, image.rect(), series.Motif, series.Hue, 1.0);
    // The band is the lowest quarter. For 160 x 120 it is 30 high, the name starts at 22 pixels
    // and shrinks until it fits 152, and its baseline lies at 112.5.
    const int band = image.height() / 4;
    p.fillRect(QRect(0, image.height() - band, image.width(), band), QColor(0, 0, 0, 150));
    const QFont font = Fitted(LatinFont(band * 3 / 4), series.Romaji, image.width() - 8);
    const int textWidth = QFontMetrics(font).horizontalAdvance(series.Romaji);
    DrawOutlinedText(p, QPointF((image.width() - textWidth) / 2.0, image.height() - band / 4.0), series.Romaji, font,
                     QColor::fromHsv(series.Hue, 90, 255));
    // The painter must let go of the image before it is converted.
    p.end();
    // Title pictures of the era were 256-colour bitmaps.
    return image.convertToFormat(QImage::Format_Indexed8);
}

QImage DrawFrontCover(const TDemoSeries &series)
{
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter p(&image);
    DrawScene(p, image.rect(), series.Motif, series.Hue, 2.5);
    // Darkens the top, fading out at row 90, so that both names stay readable over a bright scene.
    QLinearGradient shade(0, 0, 0, 90);
    shade.setColorAt(0, QColor(0, 0, 0, 170));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 0, 300, 90), shade);
    // Only this name is fitted, which leaves at least ten pixels on each side unless the smallest
    // size is reached; the Latin name below keeps its fixed size.
    const QFont name = Fitted(JapaneseFont(46), series.Katakana, 280);
    const int nameWidth = QFontMetrics(name).horizontalAdvance(series.Katakana);
    DrawOutlinedText(p, QPointF((300 - nameWidth) / 2.0, 56), series.Katakana, name,
                     QColor::fromHsv(series.Hue, 160, 255));
    const QFont latin = LatinFont(15);
    const int latinWidth = QFontMetrics(latin).horizontalAdvance(series.Romaji);
    DrawOutlinedText(p, QPointF((300 - latinWidth) / 2.0, 78), series.Romaji, latin, Qt::white);
    p.fillRect(QRect(0, 178, 300, 22), QColor(20, 20, 30));
    p.setPen(Qt::white);
    p.setFont(LatinFont(11));
    p.drawText(QRect(8, 178, 284, 22), Qt::AlignVCenter | Qt::AlignLeft, series.Romaji + QStringLiteral(" WORKS"));
    return image;
}

QImage DrawBackCover(const TDemoSeries &series)
{
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(series.Hue, 30, 245));
    QPainter p(&image);
    for (int shot = 0; shot < 2; ++shot) {
        const QRect frame(10, 10 + shot * 68, 84, 63);
        // Two moments of the same scene, at 0.7 and 2.6 seconds, so that the pictures differ. The
        // frames cover rows 10 to 72 and 78 to 140.
        DrawScene(p, frame, series.Motif, series.Hue, 0.7 + shot * 1.9);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(Qt::NoBrush);
        // Made one pixel smaller because the pen draws one pixel beyond the size; the border then
        // lies on the frame's own outermost pixels.
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    p.setFont(JapaneseFont(14));
    p.setPen(QColor::fromHsv(series.Hue, 200, 120));
    p.drawText(QRect(106, 10, 184, 20), Qt::AlignLeft | Qt::AlignVCenter, series.Katakana);
    // Bars are 120 to 183 pixels long and so end within the 184-pixel text column. The seed comes
    // from the hue, so a series has the same back each time.
    TSequence lengths(static_cast<uint32_t>(series.Hue) + 3);
    for (int line = 0; line < 8; ++line)  // the small print, too small to read
        p.fillRect(QRect(106, 38 + line * 11, 120 + lengths.Next(64), 4), QColor(150, 150, 150));
    p.setPen(QColor(60, 60, 60));
    p.setFont(LatinFont(9));
    p.drawText(QRect(106, 128, 184, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("\u00A9 ") + series.Romaji + QStringLiteral(" WORKS"));
    return image;
}

QImage DrawStill(TSceneMotif motif, int hue, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    DrawScene(p, image.rect(), motif, hue, 3.0);
    return image;
}
