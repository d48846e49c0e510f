#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"

#include <exception>

bool LoadCatalogFile(const std::string &fileName)
{
    try {
        Softs.LoadFromFile(fileName);
        return true;
    } catch (const std::exception &error) {
        ReportError(ReportText(CatalogFailure(QString::fromStdString(fileName), error)));
        return false;
    }
}
