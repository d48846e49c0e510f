// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A window sized by its outer size, the window manager's frame included,
// which is known only after the window shows.

#include <QSize>

class QWidget;

class TOuterFrame {
public:
    // Sizes the window to outer, at least minimum, as if it had no frame.
    TOuterFrame(QWidget &window, QSize outer, QSize minimum);

    // Centres the window's outer frame on its screen.
    void Centre() const;
    // After the window showed, moved or changed size: a frame found anew
    // keeps the minimum outer size, and the first one found also makes the
    // window its outer size and centres it again.
    void Follow();

private:
    QWidget &window_;
    const QSize outer_;
    const QSize minimum_;
    QSize frame_;  // outer size minus client size
    bool outerSizeApplied_ = false;
};
