// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgressDialog.h"

#include "platform/ErrorReport.h"

// Escape rejects a dialog, which for this one is its button. The dialog
// stays up until its task ends, and its clock starts here.
TProgressDialog::TProgressDialog(QWidget *window, const QString &title, const QString &label, int maximum)
    : QProgressDialog(label, QStringLiteral("キャンセル"), 0, maximum, window)
{
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(ShowAfterMs);
    setAutoReset(false);
    setAutoClose(false);
    ConnectReported(this, &QDialog::rejected, this, [this] { cancel(); });
    setValue(0);
}
