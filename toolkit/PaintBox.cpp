// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/PaintBox.h"

#include "platform/ErrorReport.h"

#include <QMouseEvent>
#include <QPainter>

// Hands painting and clicks to the owner's callbacks, each run inside ReportExceptions. A press is
// only recorded; the release decides whether it was a click.
TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent *)
{
    // Without a handler no painter is opened and nothing is drawn.
    if (!OnPaint)
        return;
    QPainter canvas(this);
    canvas.setBrush(Qt::white);
    ReportExceptions([&] { OnPaint(this, canvas); });
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    clicks_.Press(event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (clicks_.Release(*this, event))
        ReportExceptions([this] { Raise(OnClick, this); });
}
