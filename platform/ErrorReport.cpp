#include "platform/ErrorReport.h"

#include <QMessageBox>

#include <exception>
#include <utility>

namespace {

std::function<void(const QString &message)> &ErrorSink()
{
    static std::function<void(const QString &message)> sink;
    return sink;
}

}  // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

void ReportError(const QString &message)
{
    if (ErrorSink()) {
        ErrorSink()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

void ReportCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ReportError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("An unknown error occurred."));
    }
}

void SetErrorReportSink(std::function<void(const QString &message)> sink)
{
    ErrorSink() = std::move(sink);
}
