// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The image lists, as strips and where they are meant to stand.
#include "tools/gallery/Gallery.h"

#include "toolkit/DMUnit.h"

#include <QPainter>

namespace {

const QColor StripYellow(255, 214, 33);

// One image list of the data module as a strip.
std::function<QImage()> Strip(TImageList TDM::*list)
{
    return [list] { return ShowImageList(DM->*list); };
}

// The small logo at the top left of a page: strip and white must meet it
// without a seam.
QImage MiniLogoOnPage()
{
    QImage page(320, 140, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(0, 0, 80, page.height(), StripYellow);
    DM->ImageMiniLogo.Draw(painter, 0, 0, 0);
    return page;
}

// Play tags over the film frame's right edge as the media panel sets them
// (25 pixels apart): the CM group's four looks, then Demo and Graph at rest
// and pressed.
QImage PlayTagsOnFilm()
{
    QImage panel(400, 192, QImage::Format_ARGB32_Premultiplied);
    panel.fill(Qt::white);
    QPainter painter(&panel);
    DM->ImageMediaPanel.Draw(painter, 29, 0, 0);
    const int looks[] = {0, 1, 2, 3, 4, 6, 8};
    for (int i = 0; i < 7; ++i)
        DM->ImagePlay.Draw(painter, 340, 10 + 25 * i, looks[i]);
    return panel;
}

// The sigil on white and on a picture, as the package page sets it.
QImage SigilOnBackgrounds()
{
    QImage image(32 * 3 + 16, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(40, 0, 36, 48, QColor(60, 110, 60));
    painter.fillRect(80, 0, 32, 48, StripYellow);
    for (const int x : {4, 42, 80})
        DM->ImageSigil.Draw(painter, x, 8, 0);
    return image;
}

const TShelf Shelf{
    {QStringLiteral("ImageCM"), Strip(&TDM::ImageCM)},
    {QStringLiteral("ImageChar"), Strip(&TDM::ImageChar)},
    {QStringLiteral("ImagePlathome"), Strip(&TDM::ImagePlathome)},
    {QStringLiteral("ImageGenre"), Strip(&TDM::ImageGenre)},
    {QStringLiteral("ImageMediaPanel"), Strip(&TDM::ImageMediaPanel)},
    {QStringLiteral("ImagePlay"), Strip(&TDM::ImagePlay)},
    {QStringLiteral("ImageTitleLogo"), Strip(&TDM::ImageTitleLogo)},
    {QStringLiteral("ImageMiniLogo"), Strip(&TDM::ImageMiniLogo)},
    {QStringLiteral("ImageCreditLogo"), Strip(&TDM::ImageCreditLogo)},
    {QStringLiteral("ImageSigil"), Strip(&TDM::ImageSigil)},
    {QStringLiteral("mini-logo-on-page"), &MiniLogoOnPage},
    {QStringLiteral("play-tags-on-film"), &PlayTagsOnFilm},
    {QStringLiteral("sigil-on-backgrounds"), &SigilOnBackgrounds},
};

}  // namespace
