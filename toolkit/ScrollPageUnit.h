// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The base of the five pages: a scrolling page with the yellow strip, white
// background and small logo.

#include "AccessibleUnit.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

class QAction;
class QPainter;
class TPaintBox;

// The yellow strip along every page's left edge.
constexpr int StripWidth = 80;
// The search, detail and package pages keep their panels right of this x
// (the strip and a margin): there they start and are centred.
constexpr int PanelAreaLeft = 100;

// The left edge that centres something `width` wide in the part of an area
// `areaWidth` wide that lies right of x `left`. The division truncates toward
// zero; an area too narrow puts the thing left of `left`.
constexpr int CentredRightOf(int left, int areaWidth, int width)
{
    return (areaWidth - left - width) / 2 + left;
}

class TScrollPage : public QScrollArea {
public:
    // Fills mainWindow (the main window's central area) and follows its size.
    explicit TScrollPage(QWidget *mainWindow);

    bool ShowMiniLogo = true;

    // The pointer moved onto or off the page's background or a plain
    // control on it (not a hover-aware control, which keeps its notices).
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Paints the background on sender (the BackBox).
    virtual void PageOnPaint(QWidget *sender, QPainter &canvas);
    // The texts PageOnPaint draws, for screen readers; the base background
    // (strip and logo) is decoration and tells nothing.
    virtual std::vector<TAccessibleItem> PaintedItems() const;
    // Only the sign of wheelDelta matters: 3 lines back, else 2 lines on.
    virtual void WheelScroll(Qt::KeyboardModifiers modifiers, int wheelDelta);
    // The content reaches down at least to y.
    void SetPageHeight(int y);
    // Coming to the front: the focus goes to the page's first control in
    // the tab order, not as by Tab (none: nothing changes).
    virtual void TakeFocus();
    // A key of the page's own: it runs `run` while the page shows in the
    // active window, and is disabled while the page is hidden.
    QAction *AddPageKey(const QList<QKeySequence> &keys, const std::function<void()> &run);

    // The scrolled area: children of the page are placed on it, in page
    // client coordinates that move with the scroll position.
    QWidget *Content() const;
    QWidget *BackBox() const;
    QWidget *ExtentMarker() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void Watch(QWidget *widget);
    void UpdateExtent();
    void PointerEntered(QWidget *widget, const QPoint &position);
    void PointerLeft(QWidget *widget);

    QWidget *content_;
    TPaintBox *backBox_;
    QWidget *extentMarker_;
    // The control whose enter notice ran DoMouseEnter last; its leave runs
    // DoMouseLeave.
    QPointer<QWidget> noticeSource_;
    std::vector<QAction *> pageKeys_;
};
