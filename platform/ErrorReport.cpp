// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

QString WithPhraseBreaks(const QString &text)
{
    const auto breaksAfter = [](QChar c) {
        return c == QChar(u'、') || c == QChar(u'。') || c == QChar(u'」') || c == QChar(u'）') || c == QLatin1Char(')')
               || c == QLatin1Char('/') || c.isSpace();
    };
    const auto breaksBefore = [](QChar c) {
        return c == QChar(u'「') || c == QChar(u'（') || c == QLatin1Char('(') || c.isSpace();
    };
    QString broken;
    broken.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        broken += text[i];
        if (i + 1 == text.size() || text[i].isHighSurrogate())
            continue;
        if (text[i] == QLatin1Char('/'))
            broken += QChar(0x200B);  // a path may break after its slashes
        else if (!breaksAfter(text[i]) && !breaksBefore(text[i + 1]))
            broken += QChar(0x2060);  // the word joiner
    }
    return broken;
}

void ReportError(const QString &text, const QString &reason)
{
    // Windows live on the program's thread only.
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text, reason] { ReportError(text, reason); }, Qt::QueuedConnection);
        return;
    }
    // One line on standard error, for a program started from a terminal: the
    // text, then the technical reason, which the box leaves out.
    const QString report = reason.isEmpty() ? text : text + QLatin1Char('\n') + reason;
    QString line = report;
    line.replace(QLatin1Char('\n'), QStringLiteral(" / "));
    std::fprintf(stderr, "sorvanto: %s\n", line.toUtf8().constData());
    if (ErrorSink()) {
        ErrorSink()(report);
        return;
    }
    QMessageBox box(QMessageBox::Critical, ProgramName, WithPhraseBreaks(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Long names wrap instead of widening the box to the screen's edge.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setMaximumWidth(MaxMessageWidth);
    }
    box.exec();
}

void ReportError(const std::exception &error)
{
    ReportError(UserText(error), TechnicalReason(error));
}

void ReportCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        ReportError(error);
    } catch (...) {
        ReportError(MessageText(TMessage::UnexpectedError));
    }
}

void SetErrorReportSink(std::function<void(const QString &message)> sink)
{
    ErrorSink() = std::move(sink);
}
