// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalog that dump and find read: a catalog file, or the DBFile of a
// disc folder or a disc image.

#include "catalog/ByteSource.h"

#include <memory>
#include <string>

// A folder is a disc, and so is an .iso, a .cue sheet, or any other file
// that holds an ISO 9660 volume (a .bin); any other file is a catalog file
// itself. Without an argument, ./DBFile. Throws what opening the disc or the
// file throws.
std::shared_ptr<const TByteSource> OpenCatalogArgument(const std::string &argument);
