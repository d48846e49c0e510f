#pragma once
// Opening the disc and loading its catalog at program start.

#include <filesystem>
#include <memory>

class TDisc;

// Opens the disc in a folder or a disc image and loads Softs from its
// catalog. When either cannot be done, tells the user why (the error report,
// and standard error for a program started from a terminal) and returns
// null; Softs is then left as it was.
std::shared_ptr<const TDisc> LoadDisc(const std::filesystem::path &location);
