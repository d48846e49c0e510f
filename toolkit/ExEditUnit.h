#pragma once
// The keyword box: a painted face, with the edit box shown only while editing.

#include <QLineEdit>

class TExEdit : public QLineEdit {
public:
    // Face at (left, top) on the panel, edit box at (left + 4, top + 4).
    TExEdit(QWidget *panel, int left, int top);

    QWidget *FaceBox() const;
    void Activate();
    void RefreshFace();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
