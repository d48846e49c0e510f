#pragma once
// The base of every painted panel: white, borderless, painted by BackOnPaint.

#include <QWidget>

class QPainter;
class TPaintBox;

class TExPanel : public QWidget {
public:
    explicit TExPanel(QWidget *parent);  // 400 × 300, white

    // Paints the whole face on sender (the BackBox); the base draws nothing.
    virtual void BackOnPaint(QWidget *sender, QPainter &canvas);
    QWidget *BackBox() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TPaintBox *backBox_;
};
