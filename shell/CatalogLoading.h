// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Opening a disc and loading its catalog.

#include <filesystem>
#include <memory>

class TDisc;
class TSofts;

// Opens the disc in a folder or a disc image and loads the catalog from its
// DBFile. When either cannot be done, tells the user why (the error report,
// and standard error for a program started from a terminal), leaves the
// catalog as it was and returns null. The disc returned is what the catalog
// and the pages over it read through: it must outlive them.
std::shared_ptr<const TDisc> LoadDisc(TSofts &catalog, const std::filesystem::path &location);
