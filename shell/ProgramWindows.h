// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's two windows, created at start after the catalog and the
// image lists.

#include <memory>

class TDisc;
class TSofts;

class TProgramWindows {
public:
    // The main window MainForm over softs and the disc, shown, and the
    // hidden version window CreditForm.
    TProgramWindows(TSofts &softs, const std::shared_ptr<const TDisc> &disc);
    // Frees the version window, then the main window.
    ~TProgramWindows();

    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;
};
