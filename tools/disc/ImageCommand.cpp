// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disc/ImageCommand.h"

#include "catalog/RegularFile.h"
#include "tools/disc/ImageWriter.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int RunImage(const TCommandArgs &args)
{
    if (args.size() != 2)
        throw TUsageError("image takes a disc folder and the image to write");
    const fs::path disc = args[0];
    const fs::path out = args[1];
    if (KindOfFile(disc) != TFileKind::Folder)
        throw std::runtime_error(disc.string() + " is no disc folder");
    if (KindOfFile(disc / "DBFile") != TFileKind::Regular)
        throw std::runtime_error(disc.string() + " is no disc: it holds no catalog file DBFile");
    // Tested before any writing, so a target that the rename could not replace fails at once
    // rather than after the whole image is built.
    if (KindOfFile(out) == TFileKind::Folder)
        throw std::runtime_error(out.string() + " is a folder");

    // Appending to the full output path keeps both files in one folder, which lets the rename
    // replace the target in one step; process 412 writes OUT.iso.partial-412.
    const fs::path partial = out.string() + ".partial-" + std::to_string(::getpid());
    try {
        WriteIsoImage(disc, partial, {1, true, false, ReproducibleImageTime()});
        fs::rename(partial, out);
    } catch (...) {
        // The error_code overload does not throw when removal fails, so the original exception is
        // the one rethrown.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    return 0;
}
