// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DiscOpening.h"

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "shell/CatalogLoading.h"
#include "shell/RecentDiscs.h"

#include <system_error>

namespace {

// Tells which paths stand for a disc and opens the disc at a path, by way of one of two loaders.
// The catalog file's name ties the folder test, the dialog's choice and its file patterns
// together.
const char CatalogFileName[] = "DBFile";

}  // namespace

bool HoldsDisc(const std::filesystem::path &folder)
{
    // With an error code the test answers false for a folder that cannot be examined, instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::exists(folder / CatalogFileName, ignored);
}

std::filesystem::path DiscOfChoice(const std::filesystem::path &chosen)
{
    return chosen.filename() == CatalogFileName ? chosen.parent_path() : chosen;
}

QStringList DiscFilePatterns()
{
    QStringList patterns{QString::fromLatin1(CatalogFileName)};
    for (const std::string &extension : DiscImageExtensions())
        patterns.append(QLatin1Char('*') + QString::fromStdString(extension));
    return patterns;
}

std::optional<TOpenedDisc> OpenDiscAt(const std::filesystem::path &path, TTitleReading reading)
{
    // The path is captured by value because the loader may call this after the function has
    // returned.
    const auto remember = [path] { TRecentDiscs().Add(path); };
    std::optional<TOpenedDisc> disc(std::in_place);
    if (reading == TTitleReading::WhileShowing) {
        disc->Disc = StartLoadingDisc(disc->Catalog, path, remember);
    } else {
        disc->Disc = LoadDisc(disc->Catalog, path);
        if (disc->Disc)
            remember();
    }
    if (!disc->Disc)
        return std::nullopt;
    return disc;
}
