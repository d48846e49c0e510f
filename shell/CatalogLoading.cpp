// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CatalogLoading.h"

#include "catalog/SoftUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/ScreenCursor.h"

#include <exception>

std::shared_ptr<const TDisc> LoadDisc(TSofts &catalog, const std::filesystem::path &location)
{
    std::shared_ptr<const TDisc> disc;
    try {
        const TBusyCursor busy;  // gone before the error report shows
        disc = OpenDisc(location);
    } catch (const std::exception &error) {
        ReportError(DiscFailure(location, error));
        return nullptr;
    }
    const std::filesystem::path catalogFile = disc->Location() / "DBFile";
    try {
        const TBusyCursor busy;
        catalog.LoadFromSource(disc->OpenCatalog());
        return disc;
    } catch (const std::exception &error) {
        ReportError(FileFailure(TFileSubject::Catalog, QString::fromStdString(catalogFile.string()), error));
        return nullptr;
    }
}
