// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // focused item gets a gray frame. A highlighted item (the open list's
    // current item while the keyboard is in use) is drawn on the highlight
    // colour.
    void DrawItem(QPainter &canvas, int index, const QRect &rect, bool focused, bool highlighted = false) const;
    // The items' font: the box's face at 12 points.
    QFont ItemFont() const;
    // Where the closed box draws its selected item: the style's field, one
    // item high, centred.
    QRect FaceItemRect() const;

    // Opens the list; a reader hears the item it opens on.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The wheel belongs to the page: it goes on to the parents.
    void wheelEvent(QWheelEvent *event) override;

private:
    // Tells readers the chosen item's text took the place of the last one.
    void TellNewText(const QString &text);
    QString toldText_;
};
