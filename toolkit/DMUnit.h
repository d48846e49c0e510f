// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The data module: the program's image lists, drawn by our own art code.

#include "catalog/BackgroundWork.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// Images of one fixed size side by side in one strip, drawn when first used
// (a page that is never shown costs nothing). Used on the user-interface
// thread only.
class TImageList {
public:
    // The strip drawn for a device of the given pixel ratio: as many device
    // pixels as it has logical ones times the ratio.
    using TArt = std::function<QImage(qreal ratio)>;

    // Pixel art, the same pixels at every scale.
    TImageList(int width, int height, std::function<QImage()> pixels);
    // Art that is drawn anew, once, for each device pixel ratio it is
    // drawn at; at ratio 1 it is art(1).
    TImageList(int width, int height, TArt art);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const;
    // Draws image `index` with its top-left at (x, y); nothing for an index
    // outside the list.
    void Draw(QPainter &canvas, int x, int y, int index) const;
    // One image (transparent pixels have alpha 0), at ratio 1.
    QImage Image(int index) const;
    // Draws the strip for the device pixel ratio now, unless it is drawn
    // already.
    void Prepare(qreal ratio) const { StripFor(ratio); }
    // Starts drawing the strip for the ratio on a thread of its own, while
    // the program makes its windows; its first use takes it from there (or
    // waits for it). Art drawn on a QImage needs no particular thread.
    void DrawAside(qreal ratio) const;

private:
    const QImage &StripFor(qreal ratio) const;
    static QImage Finished(const QImage &drawn, qreal ratio);

    int width_;
    int height_;
    TArt art_;
    bool scales_;  // art_ draws anew for each ratio; else its pixels serve every one
    // The strips drawn so far, by ratio, ARGB32 premultiplied.
    std::shared_ptr<std::map<qreal, QImage>> strips_ = std::make_shared<std::map<qreal, QImage>>();
    // A strip being drawn aside: its ratio, where the job puts it, the job.
    struct TAside {
        qreal Ratio;
        std::shared_ptr<QImage> Strip;
        TBackgroundJob Job;
    };
    std::shared_ptr<std::optional<TAside>> aside_ = std::make_shared<std::optional<TAside>>();
};

class TDM {
public:
    // Each strip is drawn when first used; the title logo's is begun aside
    // at once.
    TDM();

    // Called once the first page is on the screen: the strips not drawn yet
    // are drawn as soon as the program waits for the user, so that no later
    // page waits for them. Later calls do nothing.
    void DrawTheRestSoon();

    TImageList ImageCM;          //  54 ×  15,  3, masked
    TImageList ImageChar;        //  14 ×  14,  2, masked
    TImageList ImagePlathome;    //  39 ×  14,  7, masked
    TImageList ImageGenre;       //  31 ×  15, 14
    TImageList ImageMediaPanel;  // 342 × 192,  1
    TImageList ImagePlay;        //  60 ×  20, 12, masked
    TImageList ImageTitleLogo;   // 258 × 285,  1
    TImageList ImageMiniLogo;    // 142 ×  92,  1
    TImageList ImageCreditLogo;  // 142 × 152,  1
    TImageList ImageSigil;       //  32 ×  32,  1, masked

private:
    bool restAsked_ = false;
};

// Created at start, before the main window; lives until the program ends.
extern TDM *DM;
