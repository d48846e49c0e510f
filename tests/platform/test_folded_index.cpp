// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FoldedIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One folder's entries: a name and its kind. Folders of the system and of
// disc images both choose through the index, so one table serves both.
struct TFolderEntry {
    std::string Name;
    TFileKind Kind;
};

// Entry is a position in Folder, not a rank after sorting: in the second row "A.bmp" comes first
// in byte order (0x41 before 0x61), yet 1 is expected because it stands second in the list.
struct TChoice {
    const char *Case;
    std::vector<TFolderEntry> Folder;
    std::string Component;
    TWantedKind Want;
    int Entry;  // -1: none
    // Compared only when an entry is chosen, so its value plays no part in the rows where Entry is
    // -1.
    TFileKind Kind;
};

}  // namespace

// The rows build on one another: a regular file under a variant name beats a folder with the exact
// name, but where no regular file exists the exact "x" is taken although it is a Fifo.
TEST(FoldedIndex, TheExactNameWinsThenVariantsInByteOrderOfTheWantedKind)
{
    using K = TFileKind;
    const TChoice choices[] = {
        {"exact", {{"a.bmp", K::Regular}, {"A.BMP", K::Regular}}, "A.BMP", TWantedKind::File, 1, K::Regular},
        {"variant in byte order",
         {{"a.bmp", K::Regular}, {"A.bmp", K::Regular}},
         "A.BMP",
         TWantedKind::File,
         1,
         K::Regular},
        {"exact of another kind loses to a variant file",
         {{"A.BMP", K::Folder}, {"a.bmp", K::Regular}},
         "A.BMP",
         TWantedKind::File,
         1,
         K::Regular},
        {"no file: the first of another kind", {{"x", K::Fifo}, {"X", K::Folder}}, "x", TWantedKind::File, 0, K::Fifo},
        {"a dangling link is passed over", {{"X", K::Missing}, {"x", K::Socket}}, "X", TWantedKind::File, 1, K::Socket},
        {"a folder wanted: files do not count",
         {{"BMP", K::Regular}, {"bmp", K::Folder}},
         "BMP",
         TWantedKind::Folder,
         1,
         K::Folder},
        {"a folder wanted and none there", {{"bmp", K::Regular}}, "BMP", TWantedKind::Folder, -1, K::Missing},
        {"nothing of that name", {{"a.bmp", K::Regular}}, "b.bmp", TWantedKind::File, -1, K::Missing},
        {"a double-byte name folds only its ASCII letters",
         {{"\x83\x41.BMP", K::Regular}, {"\x83\x61.bmp", K::Regular}},
         "\x83\x41.bmp",
         TWantedKind::File,
         0,
         K::Regular},
        {"the same name twice (an image may hold it): the first",
         {{"A", K::Regular}, {"A", K::Regular}},
         "a",
         TWantedKind::File,
         0,
         K::Regular},
    };
    for (const TChoice &choice : choices) {
        SCOPED_TRACE(choice.Case);
        std::vector<std::string> names;
        // Names keep the order of Folder, so a position given by the index also finds the kind in
        // Folder.
        for (const TFolderEntry &entry : choice.Folder)
            names.push_back(entry.Name);
        const TFoldedIndex index(names);
        // The index is built from names alone and asks for kinds here, by position. at() throws on
        // a position outside the folder instead of reading past its end.
        const auto chosen =
            index.Choose(choice.Component, choice.Want, [&](size_t entry) { return choice.Folder.at(entry).Kind; });
        ASSERT_EQ(chosen.has_value(), choice.Entry >= 0);
        if (chosen) {
            EXPECT_EQ(static_cast<int>(chosen->Entry), choice.Entry);
            EXPECT_EQ(chosen->Kind, choice.Kind);
        }
    }
}

TEST(FoldedIndex, OnlyTheNamesOfTheFoldedFormAreAskedTheirKind)
{
    std::vector<std::string> names;
    // Number and position agree, so "F4242.BMP" must come back as entry 4242.
    for (int i = 0; i < 65536; ++i)
        names.push_back("F" + std::to_string(i) + ".BMP");
    const TFoldedIndex index(names);
    int asked = 0;
    // The lower-case name equals none of the stored ones, so it can be found only by folding. The
    // callback counts its calls whatever position it is given.
    const auto chosen = index.Choose("f4242.bmp", TWantedKind::File, [&](size_t) {
        ++asked;
        return TFileKind::Regular;
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Entry, 4242u);
    EXPECT_EQ(asked, 1);
}
