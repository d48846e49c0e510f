// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress dialog of a long task of the window (a search of the
// descriptions, an export): window-modal, shown once the task has taken
// half a second, cancelled by its button or by Escape.

#include <QProgressDialog>

class TProgressDialog final : public QProgressDialog {
public:
    TProgressDialog(QWidget *window, const QString &title, const QString &label, int maximum);

    // The dialog shows once a task has taken this long.
    static constexpr int ShowAfterMs = 500;
};
