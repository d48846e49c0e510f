// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The keyword box: a painted face, with the edit box shown only while editing.

#include <QLineEdit>
#include <QPointer>

class QPainter;

// The face stands in for the hidden edit box in the tab order, right before
// it: reaching the face by Tab activates the edit box. The face may hold the
// focus at rest; a key typed there activates the edit box and goes in. The
// input method serves the face as the edit box: what it composes there goes
// into the edit box.
class TExEdit : public QLineEdit {
public:
    // Face at (left, top) on the panel, edit box at (left + 4, top + 4),
    // 200 wide; the edit box starts hidden.
    TExEdit(QWidget *panel, int left, int top);
    ~TExEdit() override;

    QWidget *FaceBox() const;
    // The face's click: shows the edit box and gives it the focus.
    void Activate();
    // Repaints the face at once, for a text set while the edit box is hidden.
    void RefreshFace();

    // Asks the input method for Japanese input.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    using QLineEdit::inputMethodQuery;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Shift+Tab leaves past the face, which would hand the focus back.
    bool focusNextPrevChild(bool next) override;
    // Tab onto the face, or a key typed at it, activates the edit box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the face's focus and keys do; true when the event goes no further.
    bool FaceEvent(QObject *watched, QEvent *event);
    // Hides the edit box unless the focus leaves for a while only.
    void RestUnlessReturning(Qt::FocusReason reason);
    void PaintFace(QWidget *sender, QPainter &canvas);
    QPointer<QWidget> faceBox_;
};

// The platform's bevel: `width` nested one-pixel rings inside rect, left and
// top edges in topColor, right and bottom edges in bottomColor.
void Frame3D(QPainter &canvas, const QRect &rect, const QColor &topColor, const QColor &bottomColor, int width);
