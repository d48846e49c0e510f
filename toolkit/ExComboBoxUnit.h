#pragma once
// The owner-drawn choice box: white items, optional badge, shadowed text.

#include <QComboBox>

class TImageList;
class QPainter;

class TExComboBox : public QComboBox {
public:
    // A drop-down list (no typing), item height 20, at most 8 items shown.
    explicit TExComboBox(QWidget *panel);

    static constexpr int ItemHeight = 20;

    // Badges of items 1 and up: item k shows image k - 1.
    const TImageList *ImageList = nullptr;
    // Draws item `index` into rect (closed face and open list alike); a
    // focused item gets a gray frame.
    void DrawItem(QPainter &canvas, int index, const QRect &rect, bool focused) const;
    // Where the closed box draws its selected item: the style's field, one
    // item high, centred.
    QRect FaceItemRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The wheel belongs to the page: it goes on to the parents.
    void wheelEvent(QWheelEvent *event) override;
};
