// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole title read again from its record for a page to show.

#include "catalog/SoftUnit.h"

// Catalog title titleIndex, whole. A record that cannot be read as the load
// read it (the disc went away, the file changed) throws TUserError saying so
// in the user's words; an index outside the catalog throws
// std::out_of_range.
TSoft ReadShownTitle(const TSofts &softs, int titleIndex);
