#pragma once
// The application's standard error report: an exception escaping an event
// handler is shown in a message box and the program goes on.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    // The last resort: handlers that can fail report their own exceptions
    // (ReportExceptions), since one that unwinds through Qt's frames skips
    // their cleanup.
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the text as the error report does: a message box (unless a test
// replaced the report) whose lines break only between phrases, never inside
// a word. The text goes to standard error too, for a program started from a
// terminal, and the technical reason there only, on the same line.
void ReportError(const QString &text, const QString &reason = {});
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
// Tests replace the message box: the sink is given the text and, on a
// second line, the reason that the box leaves out. An empty function
// restores the box.
void SetErrorReportSink(std::function<void(const QString &message)> sink);
