// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's application object: Qt's, with the error report as the last
// resort for an exception that escaped a handler.

#include <QApplication>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    // The last resort: handlers that can fail report their own exceptions
    // (ReportExceptions), since one that unwinds through Qt's frames skips
    // their cleanup.
    bool notify(QObject *receiver, QEvent *event) override;
};
