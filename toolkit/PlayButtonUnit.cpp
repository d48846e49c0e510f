#include "toolkit/PlayButtonUnit.h"

#include "toolkit/DMUnit.h"

#include <QPainter>

TPlayButton::TPlayButton(QWidget *parent) : TExGraphicControl(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TPlayButton::SetDown(bool value)
{
    down_ = value;
    repaint();
}

void TPlayButton::SetImageList(const TImageList *list)
{
    imageList_ = list;
    if (list)
        resize(list->Width(), list->Height());
}

void TPlayButton::Click()
{
    // The owner's handler sees the state from before the click.
    TExGraphicControl::Click();
    SetDown(!down_);
}

void TPlayButton::paintEvent(QPaintEvent *)
{
    if (!imageList_)
        return;
    QPainter canvas(this);
    imageList_->Draw(canvas, 0, 0, ImageBase + (Hover() ? 1 : 0) + (down_ ? 2 : 0));
}
