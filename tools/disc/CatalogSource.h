// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalog that dump and find read: a catalog file, or the DBFile of a
// disc folder or a disc image, told apart by what they hold.

#include "catalog/ByteSource.h"

#include <memory>
#include <string>

// A folder is a disc, and so is a file whose content is a disc image's, of
// any name (an .iso, a cue sheet, a .bin, DISC.Cue); an archive or an image
// that cannot be read throws what opening it throws. A file named DBFile is
// a disc's catalog, read as the program reads it (a partial record at its
// end is ignored); any other file is a catalog file only when it holds a
// whole number of records (none included), else it is refused as neither a
// disc nor a catalog. Without an argument, ./DBFile. Throws TFileError,
// TDiscImageError or std::runtime_error, each saying what is wrong.
std::shared_ptr<const TByteSource> OpenCatalogArgument(const std::string &argument);
