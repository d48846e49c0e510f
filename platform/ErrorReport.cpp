#include "platform/ErrorReport.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <exception>
#include <utility>

namespace {

const QString ProgramName = QStringLiteral("Sorvanto大百科");
constexpr int MaxMessageWidth = 480;

std::function<void(const QString &message)> &ErrorSink()
{
    static std::function<void(const QString &message)> sink;
    return sink;
}

}  // namespace

void ReportError(const QString &message)
{
    // Windows live on the program's thread only.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [message] { ReportError(message); }, Qt::QueuedConnection);
        return;
    }
    // One line on standard error too, for a program started from a terminal.
    QString line = message;
    line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    std::fprintf(stderr, "sorvanto: %s\n", line.toUtf8().constData());
    if (ErrorSink()) {
        ErrorSink()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ProgramName, message, QMessageBox::Ok, QApplication::activeWindow());
    // Long names wrap instead of widening the box to the screen's edge.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setMaximumWidth(MaxMessageWidth);
    }
    box.exec();
}

void ReportCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ReportError(ReportText(error));
    } catch (...) {
        ReportError(MessageText(TMessage::UnexpectedError));
    }
}

void SetErrorReportSink(std::function<void(const QString &message)> sink)
{
    ErrorSink() = std::move(sink);
}
