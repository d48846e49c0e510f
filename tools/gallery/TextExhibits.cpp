// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shadowed-text helpers in the sizes the pages use.
#include "tools/gallery/Gallery.h"

#include "platform/Fonts.h"
#include "toolkit/CommonUnit.h"

#include <QPainter>

namespace {

QImage WhiteCanvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage TextOutSizes()
{
    QImage image = WhiteCanvas(QSize(440, 120));
    QPainter painter(&image);
    QFont font = WindowFont();
    int y = 6;
    for (const int points : {8, 9, 10, 12, 16}) {
        SetFontSize(font, points);
        painter.setFont(font);
        TextOutShadow(painter, 8, y, QStringLiteral("%1pt Sorvanto大百科 ゲーム検索 1,000円").arg(points), Qt::black);
        y += painter.fontMetrics().height() + 6;
    }
    return image;
}

QImage ShadowTextLayout()
{
    QImage image = WhiteCanvas(QSize(360, 200));
    QPainter painter(&image);
    QFont font = WindowFont();
    SetFontSize(font, 12);
    painter.setFont(font);

    // Lines at CR, LF and CR LF; a tab; a mnemonic.
    QRect text(8, 8, 0, 0);
    const QString lines =
        QStringLiteral("検索を開始するには\rここを押してください\nTab:\tstop\r\n&Mnemonic && ampersand");
    MeasureText(painter, lines, text);
    painter.setPen(QColor(0, 160, 255));
    painter.drawRect(text.adjusted(0, 0, 1, 1));  // the measured extent, shadow column and row included
    DrawShadowText(painter, lines, text, QColor(32, 32, 32));

    // Clipped: each copy to its own rectangle, so the shadow shows one pixel past it.
    const QRect clipped(8, 120, 150, 10);
    painter.setPen(QColor(255, 0, 160));
    painter.drawRect(clipped.adjusted(-1, -1, 0, 0));
    DrawShadowText(painter, QStringLiteral("切り取られた文字列 clipped text"), clipped, Qt::red);
    TextOutShadow(painter, 8, 150, QStringLiteral("TextOutShadow\tno tab, && literal"), Qt::white);
    TextOutShadow(painter, 8, 170, QStringLiteral("TextOutShadow white on white"), Qt::white);
    return image;
}

const TShelf Shelf{
    {QStringLiteral("text-out-shadow-sizes"), &TextOutSizes},
    {QStringLiteral("draw-shadow-text-layout"), &ShadowTextLayout},
};

}  // namespace
