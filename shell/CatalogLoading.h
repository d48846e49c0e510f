#pragma once
// Loading the catalog of a disc.

#include <string>

class TSofts;

// Loads the catalog from the file. When it cannot be loaded, tells the user
// why (the error report, and standard error for a program started from a
// terminal), leaves the catalog as it was and returns false.
bool LoadCatalogFile(TSofts &catalog, const std::string &fileName);

// Starts loading the catalog from the file, so that the program can show
// itself while the titles are read on threads of their own (what needs them
// waits for them: TSofts::WaitForListing). Returns once the file is open and
// its titles counted; when it cannot be opened, tells the user why, as
// LoadCatalogFile does, leaves the catalog as it was and returns false. When
// the reading fails later while its catalog is the program's (Softs), it
// tells the user why and ends the program's event loop with status 1. At
// the application's end a reading still going on is stopped.
bool StartCatalogLoad(TSofts &catalog, const std::string &fileName);
