#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/ScreenCursor.h"

#include <cstdio>
#include <exception>

bool LoadCatalogFile(const std::string &fileName)
{
    try {
        const TBusyCursor busy;  // gone before the error report shows
        Softs.LoadFromFile(fileName);
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sorvanto: %s\n", error.what());
        ReportError(QString::fromUtf8(error.what()));
        return false;
    }
}
