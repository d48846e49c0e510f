// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-make-disc COUNT OUTDIR [DEMODISC]: a disc of COUNT synthetic
// titles for trials at scale: OUTDIR/DBFile, and the demo disc's bmp/ and
// avi/ copied beside it, whose files the titles name.

#include "bench/SyntheticCatalog.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: sorvanto-make-disc COUNT OUTDIR [DEMODISC]\n");
        return 2;
    }
    int count = 0;
    const std::string countText = argv[1];
    const auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (error != std::errc() || end != countText.data() + countText.size() || count < 0) {
        std::fprintf(stderr, "sorvanto-make-disc: COUNT must be a whole number, not '%s'\n", argv[1]);
        return 2;
    }
    const fs::path out = argv[2];
    const fs::path demo = argc == 4 ? fs::path(argv[3]) : fs::path(SORVANTO_DEMO_DISC);
    try {
        fs::create_directories(out);
        for (const char *folder : {"bmp", "avi"}) {
            fs::remove_all(out / folder);
            fs::copy(demo / folder, out / folder, fs::copy_options::recursive);
        }
        std::ofstream catalog(out / "DBFile", std::ios::binary | std::ios::trunc);
        WriteSyntheticCatalog(catalog, count, DiscFileNames(demo.string()));
        catalog.close();
        if (!catalog)
            throw std::runtime_error("cannot write " + (out / "DBFile").string());
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "sorvanto-make-disc: %s\n", failure.what());
        return 2;
    }
    return 0;
}
