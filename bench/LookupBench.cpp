// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-lookup-bench: looking a name up in a folder of 65,536 entries
// (the most a folder of an image may hold), on a disc that is a folder and
// on its image, by its exact name and in another letter case. Both kinds of
// disc choose through one folded index per folder, so each lookup should
// cost the same on both whatever the folder holds.

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tools/disc/ImageWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int Entries = 65536;

// A disc of one empty-titled catalog and Entries tiny files in bmp/, as a
// folder and as its image, in a temporary folder removed at exit.
class TBigFolderDisc {
public:
    TBigFolderDisc()
    {
        root_ = fs::temp_directory_path() / ("sorvanto-lookup-bench-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "disc" / "bmp");
        fs::create_directories(root_ / "disc" / "avi");
        std::ofstream(root_ / "disc" / "DBFile", std::ios::binary).put('\0');
        for (int i = 0; i < Entries; ++i)
            std::ofstream(root_ / "disc" / "bmp" / Name(i), std::ios::binary).put('B');
        TIsoImageOptions options;
        options.Level = 2;
        options.Joliet = true;
        WriteIsoImage(root_ / "disc", root_ / "disc.iso", options);
        Folder = OpenDisc(root_ / "disc");
        Image = OpenDisc(root_ / "disc.iso");
    }
    ~TBigFolderDisc()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string Name(int i) { return "P" + std::to_string(i) + ".BMP"; }

    std::shared_ptr<const TDisc> Folder, Image;

private:
    fs::path root_;
};

TBigFolderDisc &Disc()
{
    static TBigFolderDisc disc;
    return disc;
}

void Lookups(benchmark::State &state, bool image, bool otherCase)
{
    const TDisc &disc = image ? *Disc().Image : *Disc().Folder;
    int i = 0;
    for (auto _ : state) {
        std::string name = TBigFolderDisc::Name(i++ % Entries);
        if (otherCase)
            name = FoldCase(name);
        const TDiscFile file = disc.Open(TDiscFolder::Bitmaps, name);
        if (file.State != TDiscFileState::Found)
            state.SkipWithError("a file of the folder was not found");
        benchmark::DoNotOptimize(file);
    }
}

BENCHMARK_CAPTURE(Lookups, Folder, false, false);
BENCHMARK_CAPTURE(Lookups, Image, true, false);
BENCHMARK_CAPTURE(Lookups, FolderOtherCase, false, true);
BENCHMARK_CAPTURE(Lookups, ImageOtherCase, true, true);

}  // namespace

BENCHMARK_MAIN();
