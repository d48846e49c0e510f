// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/OuterFrame.h"

#include <QScreen>
#include <QWidget>

// Sizes a window by its outer size: the constructor assumes no frame, then Follow subtracts the
// measured frame from the minimum and, once, from the size.
TOuterFrame::TOuterFrame(QWidget &window, QSize outer, QSize minimum)
    : window_(window), outer_(outer), minimum_(minimum)
{
    window_.resize(outer_);
    window_.setMinimumSize(minimum_);
}

void TOuterFrame::Centre() const
{
    const QRect area = window_.screen()->geometry();
    const QSize outer = window_.frameGeometry().size();
    window_.move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TOuterFrame::Follow()
{
    const QSize frame = window_.frameGeometry().size() - window_.size();
    if (frame == frame_)
        return;
    // Stored before the resize, so a nested Follow with the same frame returns early.
    frame_ = frame;
    window_.setMinimumSize(minimum_ - frame);
    if (!outerSizeApplied_) {
        outerSizeApplied_ = true;
        // An 800 × 600 outer size with an 8 × 30 frame gives 792 × 570.
        window_.resize(outer_ - frame);
        Centre();
    }
}
