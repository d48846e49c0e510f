#include "shell/CatalogLoading.h"

#include "catalog/RegularFile.h"
#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/ScreenCursor.h"

#include <QCoreApplication>

#include <exception>
#include <memory>

namespace {

void ReportCatalogFailure(const std::string &fileName, const std::exception &error)
{
    ReportError(ReportText(CatalogFailure(QString::fromStdString(fileName), error)));
}

// On the user-interface thread: a failed reading of the catalog that is
// still the program's ends the program.
void CatalogReadingEnded(const std::string &fileName, uint64_t load, const std::exception_ptr &failure)
{
    if (!failure || Softs.LoadNumber() != load)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        ReportCatalogFailure(fileName, error);
    }
    QCoreApplication::exit(1);
}

// Replacing the catalog stops its reading and waits until the reading
// thread is done: nothing is told to an application that is gone.
void StopCatalogReading()
{
    Softs = TSofts();
}

}  // namespace

bool LoadCatalogFile(TSofts &catalog, const std::string &fileName)
{
    try {
        const TBusyCursor busy;  // gone before the error report shows
        catalog.LoadFromFile(fileName);
        return true;
    } catch (const std::exception &error) {
        ReportCatalogFailure(fileName, error);
        return false;
    }
}

bool StartCatalogLoad(TSofts &catalog, const std::string &fileName)
{
    std::shared_ptr<const TByteSource> source;
    try {
        source = std::make_shared<const TRegularFileSource>(fileName);
    } catch (const std::exception &error) {
        ReportCatalogFailure(fileName, error);
        return false;
    }
    static const bool stopsAtTheEnd = [] {
        qAddPostRoutine(StopCatalogReading);
        return true;
    }();
    (void)stopsAtTheEnd;
    // The load's number, known once it started; the end is told after that,
    // on this thread.
    auto load = std::make_shared<uint64_t>();
    catalog.StartLoadFromSource(std::move(source), [fileName, load](std::exception_ptr failure) {
        QMetaObject::invokeMethod(
            qApp, [fileName, load, failure] { CatalogReadingEnded(fileName, *load, failure); }, Qt::QueuedConnection);
    });
    *load = catalog.LoadNumber();
    return true;
}
