// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/CheckProgram.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where the check program may lie, in the order it is looked for: beside
// this program, then in the installed folder relative to it
// (SORVANTO_CHECK_PROGRAM_DIR, set by the build).
std::vector<fs::path> CheckProgramPlaces()
{
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    return {folder / CheckProgramName, (folder / SORVANTO_CHECK_PROGRAM_DIR / CheckProgramName).lexically_normal()};
}

}  // namespace

int RunCheckProgram(const TCommandArgs &args)
{
    const std::vector<fs::path> places = CheckProgramPlaces();
    std::vector<char *> argv(1);
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    for (const fs::path &program : places) {
        argv[0] = const_cast<char *>(program.c_str());
        ::execv(program.c_str(), argv.data());
        if (errno != ENOENT)
            throw std::runtime_error("cannot start the check program " + program.string() + ": "
                                     + std::generic_category().message(errno));
    }
    throw std::runtime_error(std::string("the check program ") + CheckProgramName + " is missing (looked for "
                             + places[0].string() + " and " + places[1].string() + ")");
}
