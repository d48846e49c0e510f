// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/DMUnit.h"

#include "toolkit/art/Art.h"

#include <QGuiApplication>
#include <QTimer>

#include <utility>

// Slices equal-sized pictures out of horizontal strips and keeps the set the toolkit paints from.
// The TDM constructor runs the art functions, one strip per list; later calls only read those
// strips by index from 0.
TDM *DM = nullptr;

TImageList::TImageList(int width, int height, std::function<QImage()> pixels)
    : width_(width), height_(height), art_([pixels = std::move(pixels)](qreal) { return pixels(); }), scales_(false)
{
}

TImageList::TImageList(int width, int height, TArt art)
    : width_(width), height_(height), art_(std::move(art)), scales_(true)
{
}

QImage TImageList::Finished(const QImage &drawn, qreal ratio)
{
    QImage strip = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ratio != 1)
        strip.setDevicePixelRatio(ratio);
    return strip;
}

void TImageList::DrawAside(qreal ratio) const
{
    if (ratio != 1 && !scales_)
        ratio = 1;
    if (aside_->has_value() || strips_->contains(ratio))
        return;
    auto strip = std::make_shared<QImage>();
    TBackgroundJob job([art = art_, ratio, strip](const std::stop_token &) { *strip = Finished(art(ratio), ratio); });
    aside_->emplace(TAside{ratio, std::move(strip), std::move(job)});
}

const QImage &TImageList::StripFor(qreal ratio) const
{
    if (ratio != 1 && !scales_)
        ratio = 1;
    auto drawn = strips_->find(ratio);
    if (drawn == strips_->end()) {
        std::optional<TAside> &aside = *aside_;
        if (aside && aside->Ratio == ratio) {
            // Drawn aside: waits for the rest of it; a failure draws it here.
            const bool drawnThere = !aside->Job.Wait();
            QImage strip = drawnThere ? std::move(*aside->Strip) : Finished(art_(ratio), ratio);
            aside.reset();
            drawn = strips_->emplace(ratio, std::move(strip)).first;
        } else {
            drawn = strips_->emplace(ratio, Finished(art_(ratio), ratio)).first;
        }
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
    // The first page's logo, the largest art of all, is drawn while the
    // windows are made, at the ratio the screens ask for.
    ImageTitleLogo.DrawAside(qApp->devicePixelRatio());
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
