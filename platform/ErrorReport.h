#pragma once
// The application's standard error report: an exception escaping an event
// handler is shown in a message box and the program goes on.

#include <QApplication>
#include <QString>

#include <functional>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the message as the error report does (a message box, unless a test
// replaced the report).
void ReportError(const QString &message);
// Tests replace the message box; an empty function restores it.
void SetErrorReportSink(std::function<void(const QString &message)> sink);
