// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/art/Art.h"

#include "toolkit/HouseColours.h"
#include "toolkit/art/ArtKit.h"
#include "toolkit/art/LogoParts.h"

namespace {

const QString TitleLatin = QStringLiteral("Sorvanto");
const QString TitleKanji = QStringLiteral("大百科");

const qreal KanjiWeight = 0.035;  // the kanji face has no bold

// The full logo in its own 258 × 285 space: the two-line title above, the
// globe below left with the magnifying glass held over it from the right.
const QSizeF LogoSpace(258, 285);

// The globe with the magnifying glass over it, in the logo's space; this
// square holds them.
const QRectF EmblemSquare(18, 82, 232, 232);

void DrawEmblem(QPainter &painter)
{
    const QPointF globe(104, 188);
    const qreal globeRadius = 78;
    DrawGlobeShadow(painter, globe, globeRadius);
    DrawGlobe(painter, globe, globeRadius);
    DrawMagnifier(painter, QPointF(150, 168), 44, QPointF(238, 262), globe, globeRadius);
}

void DrawFullLogo(QPainter &painter)
{
    DrawEmblem(painter);
    DrawTitleLine(painter, TitleLatin, TitleLatinFont(), QRectF(8, 6, 242, 50), Qt::AlignLeft | Qt::AlignTop);
    DrawTitleLine(painter, TitleKanji, TitleKanjiFont(), QRectF(70, 56, 180, 56), Qt::AlignRight | Qt::AlignTop,
                  KanjiWeight);
}

QImage LogoAtSize(QSize size, qreal ratio)
{
    QImage strip = NewStrip(size.width(), size.height(), 1, ratio);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    ScaleToDevice(painter, ratio);
    const qreal scale = std::min(size.width() / LogoSpace.width(), size.height() / LogoSpace.height());
    painter.translate((size.width() - LogoSpace.width() * scale) / 2, (size.height() - LogoSpace.height() * scale) / 2);
    painter.scale(scale, scale);
    DrawFullLogo(painter);
    return strip;
}

}  // namespace

QImage DrawTitleLogo(qreal ratio)
{
    return LogoAtSize(QSize(258, 285), ratio);
}

QImage DrawCreditLogo(qreal ratio)
{
    return LogoAtSize(QSize(142, 152), ratio);
}

QImage DrawProgramIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / EmblemSquare.width(), size / EmblemSquare.height());
    painter.translate(-EmblemSquare.topLeft());
    DrawEmblem(painter);
    return icon;
}

// The small logo sits across the pages' strip edge: yellow under its left 80
// columns, white beyond, the globe on the strip and the title beside it.
QImage DrawMiniLogo(qreal ratio)
{
    const QSize size(142, 92);
    QImage strip = NewStrip(size.width(), size.height(), 1, ratio);
    QPainter painter(&strip);
    ScaleToDevice(painter, ratio);
    painter.fillRect(0, 0, 80, size.height(), StripYellow);
    painter.fillRect(80, 0, size.width() - 80, size.height(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGlobe(painter, QPointF(38, 50), 31);
    DrawTitleLine(painter, TitleLatin, TitleLatinFont(), QRectF(46, 8, 92, 30), Qt::AlignRight | Qt::AlignTop);
    DrawTitleLine(painter, TitleKanji, TitleKanjiFont(), QRectF(56, 40, 82, 42), Qt::AlignRight | Qt::AlignTop,
                  KanjiWeight);
    return strip;
}
