// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorReport.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <deque>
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

namespace {

// The boxes waiting to show, and the end of the program asked for while
// they wait: both belong to the program's thread.
struct TPendingReports {
    std::deque<QString> Texts;
    bool Posted = false;   // a call that shows them is queued
    bool Showing = false;  // a box is open
    std::optional<int> EndStatus;
};

TPendingReports &Pending()
{
    static TPendingReports pending;
    return pending;
}

void ShowBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, ProgramName, WithPhraseBreaks(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Long names wrap instead of widening the box to the screen's edge. The
    // label is the one showing the text.
    const QString shown = WithPhraseBreaks(text);
    for (auto *label : box.findChildren<QLabel *>())
        if (label->text() == shown) {
            label->setWordWrap(true);
            label->setMaximumWidth(MaxMessageWidth);
        }
    box.exec();
}

// Shows the waiting boxes one after the other, then ends the program when
// that was asked for meanwhile.
void ShowPendingReports()
{
    TPendingReports &pending = Pending();
    pending.Posted = false;
    if (pending.Showing)
        return;  // the open box's caller shows the rest
    pending.Showing = true;
    while (!pending.Texts.empty()) {
        const QString text = pending.Texts.front();
        pending.Texts.pop_front();
        ShowBox(text);
    }
    pending.Showing = false;
    if (pending.EndStatus)
        QCoreApplication::exit(*pending.EndStatus);
}

}  // namespace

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
    // The box opens from the event loop, never inside the handler that
    // reports: that may be a paint with its painter active, or an event
    // filter in the middle of an event's delivery.
    TPendingReports &pending = Pending();
    pending.Texts.push_back(text);
    if (!pending.Posted && !pending.Showing) {
        pending.Posted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &ShowPendingReports, Qt::QueuedConnection);
    }
}

void EndProgramAfterReports(int status)
{
    TPendingReports &pending = Pending();
    pending.EndStatus = status;
    if (!pending.Posted && !pending.Showing)
        QCoreApplication::exit(status);
}

std::optional<int> EndedProgramStatus()
{
    return Pending().EndStatus;
}

bool HasPendingReports()
{
    return Pending().Posted || Pending().Showing;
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
