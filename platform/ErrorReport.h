#pragma once
// The application's standard error report: an exception escaping an event
// handler is shown in a message box and the program goes on.

#include <QString>

#include <functional>

// Shows the message as the error report does (a message box, unless a test
// replaced the report).
void ReportError(const QString &message);
// Reports the exception being handled; called in a catch block.
void ReportCurrentException();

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

// Tests replace the message box; an empty function restores it.
void SetErrorReportSink(std::function<void(const QString &message)> sink);
