// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disc/CatalogSource.h"

#include "catalog/RegularFile.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"

namespace fs = std::filesystem;

namespace {

// Catalogs have been named anything, .bin and .img included: a file is an
// image when its name can only be an image's (in any letter case) or when its
// content says it is one.
bool IsDisc(const fs::path &name)
{
    std::string extension = name.extension().string();
    for (char &c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (HasDiscImageName(name) && extension != ".bin" && extension != ".img")
        return true;
    const TFileKind kind = KindOfFile(name);
    return kind == TFileKind::Folder || (kind == TFileKind::Regular && HoldsDiscImage(name));
}

}  // namespace

std::shared_ptr<const TByteSource> OpenCatalogArgument(const std::string &argument)
{
    const fs::path name = argument.empty() ? "DBFile" : argument;
    if (IsDisc(name))
        return OpenDisc(name)->OpenCatalog();
    return std::make_shared<const TRegularFileSource>(name);
}
