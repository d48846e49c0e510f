// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/gallery/Gallery.h"

#include "toolkit/DMUnit.h"

#include <QPainter>

namespace {

// Collects the exhibits of all shelves in one list and provides drawing helpers for image lists
// and framed pictures. Each TShelf constructor appends its entries, and Exhibits() then gives
// read-only access to the same list. The list is a local static, built on first use, so shelves in
// different source files can register in whatever order their static objects are initialised.
std::vector<TExhibit> &Shelves()
{
    static std::vector<TExhibit> exhibits;
    return exhibits;
}

void FillCheckerboard(QImage &image)
{
    QPainter painter(&image);
    const int square = 4;
    for (int y = 0; y < image.height(); y += square)
        for (int x = 0; x < image.width(); x += square)
            painter.fillRect(x, y, square, square,
                             ((x + y) / square) % 2 ? QColor(204, 204, 204) : QColor(240, 240, 240));
}

}  // namespace

TShelf::TShelf(std::initializer_list<TExhibit> exhibits)
{
    Shelves().insert(Shelves().end(), exhibits);
}

const std::vector<TExhibit> &Exhibits()
{
    return Shelves();
}

QImage ShowImageList(const TImageList &list, int gap)
{
    // Three images 16 wide with a gap of 4 need 4 + 3 * 20 = 64 pixels.
    QImage image(gap + list.Count() * (list.Width() + gap), list.Height() + 2 * gap,
                 QImage::Format_ARGB32_Premultiplied);
    FillCheckerboard(image);
    QPainter painter(&image);
    for (int i = 0; i < list.Count(); ++i)
        list.Draw(painter, gap + i * (list.Width() + gap), gap, i);
    return image;
}

QImage OnBackground(const QImage &image, const QColor &background, int margin)
{
    QImage framed(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    framed.fill(background);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, image);
    return framed;
}
