#pragma once
// Loading the catalog at program start.

#include <string>

// Loads Softs from the file. When it cannot be loaded, tells the user why
// (the error report, and standard error for a program started from a
// terminal) and returns false.
bool LoadCatalogFile(const std::string &fileName);

// Starts loading Softs from the file, so that the program can show itself
// while the titles are read on threads of their own (what needs them waits
// for them: TSofts::WaitForListing). Returns once the file is open and its
// titles counted; when it cannot be opened, tells the user why, as
// LoadCatalogFile does, and returns false. When the reading fails later, it
// tells the user why and ends the program's event loop with status 1. At the
// application's end a reading still going on is stopped.
bool StartCatalogLoad(const std::string &fileName);
