// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/GuiModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the module may lie, in the order it is looked for.
std::vector<fs::path> GuiModulePlaces()
{
    // SORVANTO_GUI_MODULE_DIR (set by the build) is the installed folder
    // relative to the installed launcher's.
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    return {folder / GuiModuleName, (folder / SORVANTO_GUI_MODULE_DIR / GuiModuleName).lexically_normal()};
}

}  // namespace

int RunGuiModule(int argc, char **argv)
{
    std::vector<fs::path> places;
    try {
        places = GuiModulePlaces();
    } catch (const fs::filesystem_error &error) {
        std::fprintf(stderr, "sorvanto: cannot find the window part %s: %s\n", GuiModuleName, error.what());
        return 1;
    }
    for (const fs::path &module : places) {
        std::error_code error;
        const bool there = fs::exists(module, error);
        if (error) {
            std::fprintf(stderr, "sorvanto: cannot load the window part %s: %s\n", module.c_str(),
                         error.message().c_str());
            return 1;
        }
        if (!there)
            continue;
        // Loaded for good: its code runs until the process ends.
        void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        void *entry = handle ? ::dlsym(handle, GuiEntryName) : nullptr;
        if (!entry) {
            // One thread yet, and glibc keeps dlerror's text per thread.
            const char *why = ::dlerror();  // NOLINT(concurrency-mt-unsafe)
            std::fprintf(stderr, "sorvanto: cannot load the window part %s: %s\n", module.c_str(),
                         why ? why : "no reason given");
            return 1;
        }
        return reinterpret_cast<decltype(&SorvantoGuiMain)>(entry)(argc, argv);
    }
    std::fprintf(stderr, "sorvanto: the window part %s is missing (looked for %s and %s)\n", GuiModuleName,
                 places[0].c_str(), places[1].c_str());
    return 1;
}
