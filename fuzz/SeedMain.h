// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of a program that writes a fuzz target's seed corpus: `PROGRAM
// DIR` makes DIR afresh and writes the seeds into it.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

// Returns the program's status: 2 when it was not called with one folder,
// 1 when `write` throws (said on the error output, after the program's name).
inline int WriteSeeds(int argc, char **argv, const char *program,
                      const std::function<void(const std::filesystem::path &out)> &write)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", program);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::remove_all(out);
        write(out);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
    return 0;
}
