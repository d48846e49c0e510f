#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"

#include <cstdio>
#include <exception>

bool LoadCatalogFile(const std::string &fileName)
{
    try {
        Softs.LoadFromFile(fileName);
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "sorvanto: %s\n", error.what());
        ReportError(QString::fromUtf8(error.what()));
        return false;
    }
}
