#pragma once
// sorvanto-disc dump [DBFILE]: every title of the catalog as one JSON object
// per line (JSON Lines), in catalog order, texts in UTF-8.

#include "Command.h"

inline constexpr const char *DumpUsage = "[DBFILE]";

int RunDump(const TCommandArgs &args);
