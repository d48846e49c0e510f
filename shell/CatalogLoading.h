// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Opening a disc and loading its catalog.

#include <filesystem>
#include <functional>
#include <memory>

class TDisc;
class TSofts;

// Opens the disc in a folder or a disc image and loads the catalog from its
// DBFile. When either cannot be done, tells the user why (the error report,
// and standard error for a program started from a terminal), leaves the
// catalog as it was and returns null. The disc returned is what the catalog
// and the pages over it read through: it must outlive them.
std::shared_ptr<const TDisc> LoadDisc(TSofts &catalog, const std::filesystem::path &location);

// The same, with the catalog's titles read on threads of their own, so that
// the program can show itself meanwhile (what needs them waits for them:
// TSofts::WaitForListing): returns once the disc is open and the titles
// counted. The reading waits until the program has painted (the first
// page), so as not to slow it down, and then runs at normal priority. When
// the reading fails later while its catalog is the program's
// (Softs), it tells the user why and ends the program's event loop with
// status 1; when it completes, read() is called, on the program's thread.
// At the application's end a reading still going on is stopped.
std::shared_ptr<const TDisc> StartLoadingDisc(TSofts &catalog, const std::filesystem::path &location,
                                              std::function<void()> read = {});
