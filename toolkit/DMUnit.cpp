// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DMUnit.h"

#include "toolkit/art/Art.h"

#include <QGuiApplication>
#include <QTimer>

#include <utility>

TDM *DM = nullptr;

TImageList::TImageList(int width, int height, std::function<QImage()> pixels)
    : width_(width), height_(height), art_([pixels = std::move(pixels)](qreal) { return pixels(); }), scales_(false)
{
}

TImageList::TImageList(int width, int height, TArt art)
    : width_(width), height_(height), art_(std::move(art)), scales_(true)
{
}

const QImage &TImageList::StripFor(qreal ratio) const
{
    if (ratio != 1 && !scales_)
        ratio = 1;
    auto drawn = strips_->find(ratio);
    if (drawn == strips_->end()) {
        QImage strip = art_(ratio).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (ratio != 1)
            strip.setDevicePixelRatio(ratio);
        drawn = strips_->emplace(ratio, std::move(strip)).first;
    }
    return drawn->second;
}

int TImageList::Count() const
{
    return StripFor(1).width() / width_;
}

void TImageList::Draw(QPainter &canvas, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    const qreal ratio = canvas.device() ? canvas.device()->devicePixelRatio() : 1.0;
    const QImage &strip = StripFor(ratio);
    if (strip.devicePixelRatio() == 1) {
        canvas.drawImage(QPoint(x, y), strip, QRect(index * width_, 0, width_, height_));
        return;
    }
    // The image's device pixels onto the device's: drawn at its size, not
    // scaled.
    canvas.drawImage(QRectF(x, y, width_, height_), strip,
                     QRectF(index * width_ * ratio, 0, width_ * ratio, height_ * ratio));
}

QImage TImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return StripFor(1).copy(index * width_, 0, width_, height_);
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
        // At the ratio the screens ask for (the highest, with several).
        const qreal ratio = qApp->devicePixelRatio();
        for (const TImageList *list :
             {&DM->ImageCM, &DM->ImageChar, &DM->ImagePlathome, &DM->ImageGenre, &DM->ImageMediaPanel, &DM->ImagePlay,
              &DM->ImageTitleLogo, &DM->ImageMiniLogo, &DM->ImageCreditLogo, &DM->ImageSigil})
            list->Prepare(ratio);
    });
}
