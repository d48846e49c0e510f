// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Catalogs of any size for benchmarks and trials at scale: realistic titles
// (CP932, 10 to 40 bytes of kana, kanji and Latin letters in full and half
// width), every field filled, media and pictures named after a disc's files.

#include <iosfwd>
#include <string>
#include <vector>

// The files a catalog's names point at.
struct TDiscFileNames {
    std::vector<std::string> Media;          // in avi/: movies and pictures
    std::vector<std::string> TitlePictures;  // in bmp/
    std::vector<std::string> Covers;         // in bmp/
    std::vector<std::string> BackCovers;     // in bmp/
};

// The names of the demo disc's files, for catalogs that go without a disc.
TDiscFileNames DemoDiscFileNames();
// The names of the files of the disc at discDir (its avi/ and bmp/).
TDiscFileNames DiscFileNames(const std::string &discDir);

// Writes count records, the same ones for the same count and names.
void WriteSyntheticCatalog(std::ostream &out, int count, const TDiscFileNames &names);
std::string SyntheticCatalog(int count, const TDiscFileNames &names);
