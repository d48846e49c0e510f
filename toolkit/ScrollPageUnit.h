#pragma once
// The base of the five pages: a scrolling page with the yellow strip, white
// background and small logo.

#include <QScrollArea>

class QPainter;

class TScrollPage : public QScrollArea {
public:
    explicit TScrollPage(QWidget *mainWindow);

    bool ShowMiniLogo = true;

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Paints the background on sender (the BackBox).
    virtual void PageOnPaint(QWidget *sender, QPainter &canvas);
    virtual void WheelScroll(Qt::KeyboardModifiers shift, int wheelDelta);
    void SetPageHeight(int y);

    // The scrolled area: children of the page are placed on it, in page
    // client coordinates that move with the scroll position.
    QWidget *Content() const;
    QWidget *BackBox() const;
};
