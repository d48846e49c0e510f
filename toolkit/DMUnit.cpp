// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DMUnit.h"

#include "toolkit/art/Art.h"

#include <QTimer>

#include <utility>

TDM *DM = nullptr;

TImageList::TImageList(int width, int height, std::function<QImage()> draw)
    : width_(width), height_(height), draw_(std::move(draw))
{
}

const QImage &TImageList::Strip() const
{
    if (draw_) {
        strip_ = draw_().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        draw_ = nullptr;
    }
    return strip_;
}

int TImageList::Count() const
{
    return Strip().width() / width_;
}

void TImageList::Draw(QPainter &canvas, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    canvas.drawImage(QPoint(x, y), Strip(), QRect(index * width_, 0, width_, height_));
}

QImage TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return Strip().copy(index * width_, 0, width_, height_);
}

TDM::TDM()
    : ImageCM(54, 15, DrawMediaMarks), ImageChar(14, 14, DrawFieldMarks), ImagePlathome(39, 14, DrawPlatformTags),
      ImageGenre(31, 15, DrawGenreBadges), ImageMediaPanel(342, 192, DrawMediaPanel), ImagePlay(60, 20, DrawPlayTags),
      ImageTitleLogo(258, 285, DrawTitleLogo), ImageMiniLogo(142, 92, DrawMiniLogo),
      ImageCreditLogo(142, 152, DrawCreditLogo), ImageSigil(32, 32, DrawSigil)
{
}

void TDM::DrawTheRestSoon()
{
    if (restAsked_)
        return;
    restAsked_ = true;
    // DM, not this: the data module may be gone by then.
    QTimer::singleShot(0, [] {
        if (!DM)
            return;
        for (const TImageList *list :
             {&DM->ImageCM, &DM->ImageChar, &DM->ImagePlathome, &DM->ImageGenre, &DM->ImageMediaPanel, &DM->ImagePlay,
              &DM->ImageTitleLogo, &DM->ImageMiniLogo, &DM->ImageCreditLogo, &DM->ImageSigil})
            list->Prepare();
    });
}
