#pragma once
// The version window: logo, title, version and monogram.

#include <QDialog>

class QPushButton;

class TCreditForm : public QDialog {
public:
    // Hidden, centred once on the screen.
    explicit TCreditForm(QWidget *parent = nullptr);

    QPushButton *OKButton = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void FormCreate();
    void FormPaint(QPainter &canvas);
};

// Created hidden at start, shown modally from the Help menu.
extern TCreditForm *CreditForm;
