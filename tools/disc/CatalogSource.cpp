// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disc/CatalogSource.h"

#include "catalog/RegularFile.h"
#include "platform/ChdFile.h"
#include "platform/Disc.h"
#include "platform/ImageSectors.h"
#include "platform/OpenDisc.h"

namespace fs = std::filesystem;

namespace {

// Catalogs have been named anything, .bin included: a file is an image when
// its name can only be an image's, when it holds an ISO 9660 volume or
// when it is a CHD.
bool IsDisc(const fs::path &name)
{
    const std::string extension = name.extension().string();
    for (const char *image : {".iso", ".ISO", ".cue", ".CUE"})
        if (extension == image)
            return true;
    const TFileKind kind = KindOfFile(name);
    return kind == TFileKind::Folder || (kind == TFileKind::Regular && (IsChdFile(name) || DetectSectorLayout(name)));
}

}  // namespace

std::shared_ptr<const TByteSource> OpenCatalogArgument(const std::string &argument)
{
    const fs::path name = argument.empty() ? "DBFile" : argument;
    if (IsDisc(name))
        return OpenDisc(name)->OpenCatalog();
    return std::make_shared<const TRegularFileSource>(name);
}
