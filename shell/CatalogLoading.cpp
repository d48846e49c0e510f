#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/ScreenCursor.h"

#include <exception>

bool LoadCatalogFile(TSofts &catalog, const std::string &fileName)
{
    try {
        const TBusyCursor busy;  // gone before the error report shows
        catalog.LoadFromFile(fileName);
        return true;
    } catch (const std::exception &error) {
        ReportError(ReportText(CatalogFailure(QString::fromStdString(fileName), error)));
        return false;
    }
}
