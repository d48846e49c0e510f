// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The application's standard error report: an exception escaping an event
// handler is shown in a message box and the program goes on.

#include <QObject>
#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

// Shows the text as the error report does: a message box (unless a test
// replaced the report) whose lines break only between phrases, never inside
// a word. The text goes to standard error at once, for a program started
// from a terminal, and the technical reason there only, on the same line.
// The box opens from the program's event loop, after the caller has
// returned, so a paint or an event filter may report; boxes reported
// together show one after the other.
void ReportError(const QString &text, const QString &reason = {});
// Ends the program's event loop with the status once the boxes reported so
// far are closed. Asked before the loop runs, the loop ends as soon as it
// has shown them, or never starts (EndedProgramStatus).
void EndProgramAfterReports(int status);
// The status the program was asked to end with, if it was.
std::optional<int> EndedProgramStatus();
// True while reported boxes wait or show.
bool HasPendingReports();
// Reports the exception: its text in the user's words and its reason.
void ReportError(const std::exception &error);
// Reports the exception being handled; called in a catch block.
void ReportCurrentException();

// The text with its line breaks allowed only where a reader expects one:
// after 、 and 。, around a quoted name, at blanks and after the '/' of a
// path; a word joiner holds every other pair of characters together. A
// message box shows this form.
QString WithPhraseBreaks(const QString &text);

// Runs an event handler that Qt calls (an event function, a slot, an event
// filter) and reports an exception escaping it, so that the exception never
// returns into Qt: Qt's widget libraries are built without exception
// support, and unwinding through them would skip their cleanup (leaking,
// or leaving their state half changed).
template <typename Handler>
void ReportExceptions(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}

// The handler wrapped so that it reports its own exceptions, whatever
// arguments it is called with: what our code hands Qt to call later (a
// slot, a timer, a queued call) is made by Reported, or connected through
// ConnectReported.
template <typename Handler>
class TReported {
public:
    explicit TReported(Handler handler) : handler_(std::move(handler)) {}

    template <typename... Args>
    requires std::invocable<const Handler &, Args...>
    void operator()(Args &&...args) const
    {
        ReportExceptions([&] { handler_(std::forward<Args>(args)...); });
    }

private:
    Handler handler_;
};

template <typename Handler>
TReported<Handler> Reported(Handler handler)
{
    return TReported<Handler>(std::move(handler));
}

// QObject::connect of a signal to a handler of ours that reports its own
// exceptions.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectReported(const Sender *sender, Signal signal, const QObject *context, Handler handler,
                                        Qt::ConnectionType type = Qt::AutoConnection)
{
    return QObject::connect(sender, signal, context, Reported(std::move(handler)), type);
}

// Runs a callback that a C library calls, on whatever thread it calls it
// (libmpv's own threads among them): an exception is reported on the
// program's thread and the library is given `failed`, its code for a
// failed call.
template <typename Result, typename Handler>
Result ReportExceptionsOr(Result failed, Handler &&handler) noexcept
{
    try {
        return handler();
    } catch (...) {
        ReportCurrentException();
    }
    return failed;
}

// Tests replace the message box: the sink is given the text and, on a
// second line, the reason that the box leaves out. An empty function
// restores the box.
void SetErrorReportSink(std::function<void(const QString &message)> sink);
