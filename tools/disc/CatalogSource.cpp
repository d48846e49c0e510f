// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disc/CatalogSource.h"

#include "catalog/RegularFile.h"
#include "catalog/Soft.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

#include <stdexcept>

namespace fs = std::filesystem;

std::shared_ptr<const TByteSource> OpenCatalogArgument(const std::string &argument)
{
    const fs::path name = argument.empty() ? "DBFile" : argument;
    if (KindOfFile(name) == TFileKind::Folder || LooksLikeDiscImage(name))
        return OpenDisc(name)->OpenCatalog();
    auto catalog = std::make_shared<const TRegularFileSource>(name);
    if (name.filename() != "DBFile" && catalog->Size() % TSoft::RecordSize != 0)
        throw std::runtime_error(name.string() + " is neither a disc nor a catalog file: its "
                                 + std::to_string(catalog->Size()) + " bytes are no whole number of "
                                 + std::to_string(TSoft::RecordSize) + "-byte catalog records");
    return catalog;
}
