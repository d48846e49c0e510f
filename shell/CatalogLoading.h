#pragma once
// Loading the catalog of a disc.

#include <string>

class TSofts;

// Loads the catalog from the file. When it cannot be loaded, tells the user
// why (the error report, and standard error for a program started from a
// terminal), leaves the catalog as it was and returns false.
bool LoadCatalogFile(TSofts &catalog, const std::string &fileName);
