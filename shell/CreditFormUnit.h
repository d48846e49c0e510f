// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The version window: logo, title, version and monogram.

#include "toolkit/AccessibleUnit.h"

#include <QDialog>

#include <vector>

class QPushButton;

class TCreditForm : public QDialog {
public:
    // Hidden, centred once on the screen.
    explicit TCreditForm(QWidget *parent = nullptr);

    QPushButton *OKButton = nullptr;

private:
    void FormCreate();
    // Paints the window's face; the face also tells readers what it shows.
    void FormPaint(QPainter &canvas);
    std::vector<TAccessibleItem> PaintedItems() const;
};

// Created hidden at start, shown modally from the Help menu.
extern TCreditForm *CreditForm;
