#pragma once
// The owner-drawn choice box: white items, optional badge, shadowed text.

#include <QComboBox>

class TImageList;
class QPainter;

class TExComboBox : public QComboBox {
public:
    explicit TExComboBox(QWidget *panel);  // item height 20, at most 8 shown

    const TImageList *ImageList = nullptr;
    // Draws item `index` into rect (closed face and open list alike).
    void DrawItem(QPainter &canvas, int index, const QRect &rect, bool focused) const;
};
