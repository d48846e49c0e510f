// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A search that also looks in the descriptions, run for the window: the
// catalog's records are read on threads of their own while the window
// waits, its input held, with the busy cursor; from half a second on a
// progress dialog shows, and Escape (or its button) cancels.

#include "catalog/FilterRec.h"
#include "catalog/SoftUnit.h"

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

// The catalog indices of the titles found, in catalog order, as the search
// would have found them waited for; none when cancelled. A reading that
// fails throws the catalog's failure in the user's words.
std::optional<std::vector<int32_t>> RunDescriptionSearch(QWidget *window, const TSofts &catalog,
                                                         const TFilterRec &criteria);
