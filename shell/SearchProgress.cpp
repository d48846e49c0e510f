// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SearchProgress.h"

#include "catalog/ByteSource.h"
#include "catalog/DescriptionSearch.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/QueuedEnd.h"
#include "platform/ScreenCursor.h"
#include "shell/ProgressDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

// How often the progress bar follows the search.
constexpr int PollMs = 30;
// The bar runs from 0 to this fixed number whatever the count to test, so the value handed to it
// always fits an int.
constexpr int Steps = 1000;

// Until the dialog shows, the window's keys and clicks wait for nothing:
// they are dropped, but Escape, which cancels.
class TInputHold final : public QObject {
public:
    // Set on the application, the filter sees an event before the object it is meant for.
    explicit TInputHold(QProgressDialog &dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~TInputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        // Text composed in an input method arrives as this event, not as key presses.
        case QEvent::InputMethod: break;
        // Paints, timers and queued calls pass, so the window still redraws and the search's end
        // gets through.
        default: return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (dialog_.isVisible() && widget && (widget == &dialog_ || dialog_.isAncestorOf(widget)))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            dialog_.cancel();
        return true;
    }

private:
    QProgressDialog &dialog_;
};

}  // namespace

std::optional<std::vector<int32_t>> RunDescriptionSearch(QWidget *window, const TSofts &catalog,
                                                         const TFilterRec &criteria)
{
    const TBusyCursor busy;
    TProgressDialog dialog(window, QStringLiteral("検索"), QStringLiteral("説明文を検索しています…"), Steps);
    // Declared after the dialog it refers to, so it is destroyed first, on a throw too.
    const TInputHold hold(dialog);
    QEventLoop waiting;
    bool ended = false;
    // The search's end reaches this thread as a queued call, in the loop
    // below or in an event loop of the dialog's before it.
    TDescriptionSearch search(catalog, criteria, QueuedEnd(&dialog, [&](const std::exception_ptr &) {
                                  // The failure is ignored here: it comes out of Result() below.
                                  ended = true;
                                  waiting.quit();
                              }));
    QTimer poll;
    poll.setInterval(PollMs);
    ConnectReported(&poll, &QTimer::timeout, &dialog, [&] {
        // At least 1, since an empty total would divide by zero.
        const size_t total = std::max<size_t>(search.Total(), 1);
        // Multiplied before dividing, as the integer quotient alone would stay 0 until the end:
        // 1000 tested of 4000 gives 1000 * 1000 / 4000 = 250.
        dialog.setValue(static_cast<int>(std::min(search.Tested(), total) * Steps / total));
    });
    ConnectReported(&dialog, &QProgressDialog::canceled, &dialog, [&] { waiting.quit(); });
    poll.start();
    // A quit() before exec() is lost, so without this test an end already told would leave the
    // loop waiting for good.
    if (!ended && !dialog.wasCanceled())
        waiting.exec();
    poll.stop();
    if (dialog.wasCanceled())
        search.Cancel();
    try {
        return search.Result();
    } catch (const std::exception &failure) {
        // The reader's exception is passed on with the catalog's path; one not derived from
        // std::exception leaves unchanged.
        throw FileFailure(TFileSubject::Catalog, QString::fromStdString(catalog.Source()->Path().string()), failure);
    }
}
