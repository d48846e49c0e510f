// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A play tag of the media panel: four looks from ImagePlay.

#include "ExLabelUnit.h"

class TPlayButton : public TExGraphicControl {
public:
    explicit TPlayButton(QWidget *parent);  // not opaque: the tags have transparent parts

    bool Down() const { return down_; }
    // Repaints at once, the parent behind it first.
    void SetDown(bool value);
    void SetImageList(const TImageList *list);
    // The first of its four images: normal, hovered, pressed, pressed and hovered.
    int ImageBase = 0;
    int Tag = 0;
    // Raises OnClick with Down still old, then toggles Down and repaints.
    void Click() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool down_ = false;
    const TImageList *imageList_ = nullptr;
};
