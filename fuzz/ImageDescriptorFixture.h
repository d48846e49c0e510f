// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What fuzz_image_descriptor reads beside the descriptor it is given, and
// the seeds it starts from: a small disc as an ISO 9660 volume, its raw
// MODE1 sectors as a CloneCD .img, an Alcohol .mdf and a cdrdao .bin, and
// the descriptors our writers give them.

#include "tests/support/TestImage.h"
#include "tests/support/TrackImages.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fuzz input is one kind byte, then the descriptor's bytes.
enum class TDescriptorKind : uint8_t { CloneCd, Alcohol, Nero, Toc };
constexpr uint8_t DescriptorKinds = 4;

inline const char *DescriptorName(TDescriptorKind kind)
{
    switch (kind) {
    case TDescriptorKind::CloneCd: return "disc.ccd";
    case TDescriptorKind::Alcohol: return "disc.mds";
    case TDescriptorKind::Nero: return "disc.nrg";
    case TDescriptorKind::Toc: return "disc.toc";
    }
    return "disc";
}

// Writes the files the descriptors name into `dir`; returns the volume's
// raw track.
inline TWrittenTrack WriteDescriptorData(const std::filesystem::path &dir)
{
    namespace fs = std::filesystem;
    const fs::path disc = dir / "source";
    fs::create_directories(disc / "bmp");
    fs::create_directories(disc / "avi");
    std::ofstream(disc / "DBFile", std::ios::binary) << std::string(1508, 'A');
    std::ofstream(disc / "bmp/T001.BMP", std::ios::binary) << std::string(3000, 'B');
    std::ofstream(disc / "avi/01CM.AVI", std::ios::binary) << "RIFF movie";
    WriteTestImage(disc, dir / "disc.iso", {2, true, true, 0});
    fs::remove_all(disc);
    TWrittenTrack track{1, true, 0, 0, 2352, RawSectors(FileBytes(dir / "disc.iso"), RawMode1Sectors, 0)};
    WriteFileBytes(dir / "disc.img", track.Bytes);
    WriteFileBytes(dir / "disc.mdf", track.Bytes);
    WriteFileBytes(dir / "disc.bin", track.Bytes);
    return track;
}
