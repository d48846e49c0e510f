#pragma once
// sorvanto-disc check DISCDIR: what the program would stumble on in a disc,
// one line each on standard output. Exit status 0 when nothing was found,
// 1 when anything was, 2 when the disc cannot be read at all.

#include "tools/disc/Command.h"

#include <filesystem>
#include <string>
#include <vector>

// One line per problem, in catalog order: a picture that is missing or does
// not decode after unscrambling (title pictures as BMP, covers as JPEG), a
// media file that is missing, a name that leaves its folder, a platform or
// genre code without a table entry, a text that does not decode as CP932.
// Throws std::runtime_error when the disc's catalog cannot be read at all.
std::vector<std::string> CheckDisc(const std::filesystem::path &discDir);

inline constexpr const char *CheckUsage = "DISCDIR";

int RunCheck(const TCommandArgs &args);
