// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SearchProgress.h"

#include "catalog/ByteSource.h"
#include "catalog/DescriptionSearch.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/ScreenCursor.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace {

// The dialog shows once the search has taken this long.
constexpr int ShowAfterMs = 500;
// How often the progress is looked at.
constexpr int PollMs = 30;
constexpr int Steps = 1000;

// Until the dialog shows, the window's keys and clicks wait for nothing:
// they are dropped, but Escape, which cancels.
class TInputHold final : public QObject {
public:
    TInputHold(QProgressDialog &dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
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
        case QEvent::InputMethod: break;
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
    TDescriptionSearch search(catalog, criteria);
    QProgressDialog dialog(QStringLiteral("説明文を検索しています…"), QStringLiteral("キャンセル"), 0, Steps, window);
    dialog.setWindowTitle(QStringLiteral("検索"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ShowAfterMs);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setAccessibleName(QStringLiteral("説明文の検索の進み具合"));
    const TInputHold hold(dialog);
    QEventLoop waiting;
    QTimer poll;
    poll.setInterval(PollMs);
    const auto look = [&] {
        if (search.Done() || dialog.wasCanceled()) {
            waiting.quit();
            return;
        }
        const size_t total = std::max<size_t>(search.Total(), 1);
        dialog.setValue(static_cast<int>(std::min(search.Tested(), total) * Steps / total));
    };
    ConnectReported(&poll, &QTimer::timeout, &dialog, look);
    ConnectReported(&dialog, &QProgressDialog::canceled, &dialog, [&] { waiting.quit(); });
    // Escape rejects the dialog, which is the same as its button.
    ConnectReported(&dialog, &QDialog::rejected, &dialog, [&] {
        dialog.cancel();
        waiting.quit();
    });
    dialog.setValue(0);  // starts the dialog's clock
    poll.start();
    if (!search.Done())
        waiting.exec();
    poll.stop();
    if (dialog.wasCanceled())
        search.Cancel();
    try {
        return search.Result();
    } catch (const std::exception &failure) {
        throw FileFailure(TFileSubject::Catalog, QString::fromStdString(catalog.Source()->Path().string()), failure);
    }
}
