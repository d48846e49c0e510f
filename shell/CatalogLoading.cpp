// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"
#include "platform/QueuedEnd.h"
#include "platform/ScreenCursor.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace {

void ReportCatalogFailure(const std::string &catalogFile, const std::exception &error)
{
    ReportError(FileFailure(TFileSubject::Catalog, QString::fromStdString(catalogFile), error));
}

// The disc at location, opened, and its catalog loaded by load(source).
// Reports what fails and returns null.
std::shared_ptr<const TDisc>
OpenAndLoad(const std::filesystem::path &location,
            const std::function<void(std::shared_ptr<const TByteSource> source, const std::string &catalogFile)> &load)
{
    std::shared_ptr<const TDisc> disc;
    try {
        const TBusyCursor busy;  // gone before the error report shows
        disc = OpenDisc(location);
    } catch (const std::exception &error) {
        ReportError(DiscFailure(location, error));
        return nullptr;
    }
    const std::string catalogFile = (disc->Location() / "DBFile").string();
    try {
        const TBusyCursor busy;
        load(disc->OpenCatalog(), catalogFile);
        return disc;
    } catch (const std::exception &error) {
        ReportCatalogFailure(catalogFile, error);
        return nullptr;
    }
}

// On the user-interface thread: a failed reading of the catalog that is
// still the program's ends the program.
void CatalogReadingEnded(const std::string &catalogFile, uint64_t load, const std::exception_ptr &failure,
                         const std::function<void()> &read)
{
    if (!failure) {
        if (read)
            read();
        return;
    }
    if (Softs.LoadNumber() != load)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        ReportCatalogFailure(catalogFile, error);
    }
    EndProgramAfterReports(1);
}

// Ends the hold of a catalog's reading once the program has painted after
// the load began: the first page is on show then, and the reading takes its
// full share from there on, also on a machine that is busy with other work.
// With no window on show when the event loop next runs, there is nothing to
// wait for.
class TFirstPaintRelease final : public QObject {
public:
    explicit TFirstPaintRelease(std::function<void()> release) : QObject(qApp), release_(std::move(release))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, Reported([this] {
                               const QWidgetList windows = QApplication::topLevelWidgets();
                               if (std::none_of(windows.begin(), windows.end(),
                                                [](const QWidget *window) { return window->isVisible(); }))
                                   Release();
                           }));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            // Once the paint going on is done and shown.
            QMetaObject::invokeMethod(this, Reported([this] { Release(); }), Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Release()
    {
        qApp->removeEventFilter(this);
        release_();
        deleteLater();
    }

    std::function<void()> release_;
};

// Replacing the catalog stops its reading and waits until the reading
// thread is done: nothing is told to an application that is gone.
void StopCatalogReading()
{
    Softs = TSofts();
}

}  // namespace

std::shared_ptr<const TDisc> LoadDisc(TSofts &catalog, const std::filesystem::path &location)
{
    return OpenAndLoad(location, [&catalog](std::shared_ptr<const TByteSource> source, const std::string &) {
        catalog.LoadFromSource(std::move(source));
    });
}

std::shared_ptr<const TDisc> StartLoadingDisc(TSofts &catalog, const std::filesystem::path &location,
                                              std::function<void()> read)
{
    static const bool stopsAtTheEnd = [] {
        qAddPostRoutine(StopCatalogReading);
        return true;
    }();
    (void)stopsAtTheEnd;
    return OpenAndLoad(
        location, [&catalog, &read](std::shared_ptr<const TByteSource> source, const std::string &catalogFile) {
            // The load's number, known once it started; the end is told after
            // that, on this thread.
            auto load = std::make_shared<uint64_t>();
            catalog.StartLoadFromSource(std::move(source),
                                        QueuedEnd(qApp,
                                                  [catalogFile, load, read](const std::exception_ptr &failure) {
                                                      CatalogReadingEnded(catalogFile, *load, failure, read);
                                                  }),
                                        /*held=*/true);
            *load = catalog.LoadNumber();
            new TFirstPaintRelease(catalog.ReadingRelease());
        });
}
