// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Hover-aware label and picture.

#include "Clicks.h"
#include "Events.h"
#include "toolkit/FocusCues.h"

#include <QImage>

class TImageList;

// A control that tracks whether the pointer is over it. Its enter and leave
// notices stay with it: the page under it does not see them. Tab reaches it
// (a click does not take the focus); while focused it shows a dotted focus
// mark when the keyboard is in use (FocusCues), and Space or Enter click it.
class TExGraphicControl : public TFocusMarked<QWidget> {
public:
    explicit TExGraphicControl(QWidget *parent);  // 65 × 17, opaque

    bool Hover() const { return hover_; }
    bool HoverEnabled() const { return hoverEnabled_; }
    void SetHover(bool value);
    // Disabling clears Hover; clicks are still raised.
    void SetHoverEnabled(bool value);

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Repaints at once and sets the screen cursor (hand while hovered).
    virtual void HoverChanged();

    TNotifyEvent OnClick;
    // A left-button press and release over the control, Space or Enter while
    // it has the focus, or a screen reader's press: raises OnClick.
    virtual void Click();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Dotted black and white on the outermost pixels, seen on any picture,
    // while the control has the focus and the keyboard is in use.
    void PaintFocusMark(QPainter &canvas) const;

private:
    // The pointer came onto the control (entered) or left it.
    void PointerCrossed(bool entered);

    bool hover_ = false;
    bool hoverEnabled_ = true;
    TClickTracker clicks_;
};

// A text label sized to its caption (black, red and underlined while
// hovered), or one image of an image list.
class TExLabel : public TExGraphicControl {
public:
    explicit TExLabel(QWidget *parent);

    QString Caption() const { return caption_; }
    // The caption as read out: its lines joined by a space.
    QString SpokenCaption() const;
    void SetCaption(const QString &caption);
    // Font.Size: the face stays the inherited one.
    void SetFontSize(int points);
    void SetImageList(const TImageList *list);
    // Shows an image of an image list instead of its caption.
    bool HasImage() const { return imageList_ != nullptr; }
    // Takes effect at the next repaint.
    void SetImageIndex(int index);
    int ImageIndex() const { return imageIndex_; }
    // No white background behind the caption.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void AdjustBounds();
    void UpdateOpacity();
    QString caption_;
    const TImageList *imageList_ = nullptr;
    int imageIndex_ = 0;
    bool transparent_ = false;
};

// A picture that gains a blue frame while hovered.
class TExImage : public TExGraphicControl {
public:
    explicit TExImage(QWidget *parent);

    const QImage &Bitmap() const { return bitmap_; }
    // Copies source and takes its size (0 × 0 for an empty one).
    void SetBitmap(const QImage &source);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage bitmap_;
};
