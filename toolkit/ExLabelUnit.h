#pragma once
// Hover-aware label and picture.

#include "Events.h"

#include <QImage>
#include <QWidget>

class TImageList;

class TExGraphicControl : public QWidget {
public:
    explicit TExGraphicControl(QWidget *parent);  // 65 × 17

    bool Hover() const { return hover_; }
    bool HoverEnabled() const { return hoverEnabled_; }
    void SetHover(bool value);
    void SetHoverEnabled(bool value);

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Repaints at once and sets the screen cursor (hand while hovered).
    virtual void HoverChanged();

    TNotifyEvent OnClick;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A click: raises OnClick.
    virtual void Click();

private:
    bool hover_ = false;
    bool hoverEnabled_ = true;
};

class TExLabel : public TExGraphicControl {
public:
    explicit TExLabel(QWidget *parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    void SetFontSize(int points);
    void SetImageList(const TImageList *list);
    void SetImageIndex(int index);
    bool Transparent = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void AdjustBounds();
    QString caption_;
    const TImageList *imageList_ = nullptr;
    int imageIndex_ = 0;
};

class TExImage : public TExGraphicControl {
public:
    explicit TExImage(QWidget *parent);

    const QImage &Bitmap() const { return bitmap_; }
    void SetBitmap(const QImage &source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage bitmap_;
};
