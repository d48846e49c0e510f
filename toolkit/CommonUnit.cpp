// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/CommonUnit.h"

#include "platform/Disc.h"
#include "platform/Messages.h"
#include "toolkit/HouseColours.h"

namespace {

// Left and top aligned, tabs expanded, "&" marking a mnemonic, no word wrap;
// drawing into a rectangle clips to it.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextShowMnemonic;

// A line ends at a carriage return, a line feed or a pair of them.
QString WithLineFeeds(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

// Text is drawn over whatever is there, in the pen's colour.
void SetTextColour(QPainter &canvas, const QColor &color)
{
    canvas.setBrush(Qt::NoBrush);
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setPen(color);
}

}  // namespace

bool LoadDiscPicture(const TDisc &disc, QImage &picture, TPictureKind kind, const std::string &fileName)
{
    const std::string name = DiscFileName(TDiscFolder::Bitmaps, fileName);
    try {
        const TDiscFile file = disc.Open(TDiscFolder::Bitmaps, fileName);
        if (file.State == TDiscFileState::Missing || file.State == TDiscFileState::LeavesFolder)
            return false;
        if (file.State == TDiscFileState::NotRegular)
            throw TFileError(TFileError::NotRegular, disc.Location() / name, file.Kind);
        std::vector<uint8_t> bytes = ReadWholeSource(*file.Source, MaxPictureFileBytes);
        ScrambleBytes(bytes);
        picture = DecodePicture(kind, bytes, name);
    } catch (const std::exception &error) {
        throw FileFailure(TFileSubject::Picture, QString::fromStdString(name), error);
    }
    return true;
}

void MeasureText(QPainter &canvas, const QString &text, QRect &rect)
{
    if (text.isEmpty()) {
        rect.setSize(QSize(0, 0));
        return;
    }
    const QRect extent = canvas.boundingRect(QRect(rect.topLeft(), QSize(0, 0)), TextFlags, WithLineFeeds(text));
    rect.setRight(extent.right());
    rect.setBottom(extent.bottom());
}

void DrawShadowText(QPainter &canvas, const QString &text, QRect rect, const QColor &color)
{
    const QString lines = WithLineFeeds(text);
    SetTextColour(canvas, ShadowGray);
    for (const QPoint offset : {QPoint(1, 0), QPoint(1, 1), QPoint(0, 1)})
        canvas.drawText(rect.translated(offset), TextFlags, lines);
    SetTextColour(canvas, color);
    canvas.drawText(rect, TextFlags, lines);
}

void TextOutShadow(QPainter &canvas, int x, int y, const QString &text, const QColor &color)
{
    // One line as it comes: Qt would widen a tab to the next stop, a single
    // line output shows it as one blank.
    QString line = text;
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QPoint origin(x, y + canvas.fontMetrics().ascent());
    SetTextColour(canvas, ShadowGray);
    for (const QPoint offset : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        canvas.drawText(origin + offset, line);
    SetTextColour(canvas, color);
    canvas.drawText(origin, line);
}
