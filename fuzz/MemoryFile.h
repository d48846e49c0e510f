// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fuzzed input as a file that lies in memory (a memfd), for readers
// that open what they read by its path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// The path of the process's memory file, named `name` when first made,
// holding these bytes now. One file serves every input of a run.
inline const std::string &MemoryFileOf(const char *name, const uint8_t *data, size_t size)
{
    static const int fd = ::memfd_create(name, 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path;
}
