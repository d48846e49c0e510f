#pragma once
// The program's two windows, created at start after the catalog and the
// image lists.

#include <filesystem>

class TSofts;

class TProgramWindows {
public:
    // The main window MainForm over softs and the disc in discRoot, shown,
    // and the hidden version window CreditForm.
    TProgramWindows(TSofts &softs, const std::filesystem::path &discRoot);
    // Frees the version window, then the main window.
    ~TProgramWindows();

    TProgramWindows(const TProgramWindows &) = delete;
    TProgramWindows &operator=(const TProgramWindows &) = delete;
};
