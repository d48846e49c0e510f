#pragma once
// Loading the catalog at program start.

#include <string>

// Loads Softs from the file. When it cannot be loaded, tells the user why
// (the error report, and standard error for a program started from a
// terminal) and returns false.
bool LoadCatalogFile(const std::string &fileName);
