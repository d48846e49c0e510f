// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a disc is to the windows: the one place that knows how a path names a
// disc and how the disc it names is opened.

#include "catalog/SoftUnit.h"

#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>

class TDisc;

// A disc opened for the windows, its catalog loaded aside from the one they
// show, so that a disc that fails leaves the shown one as it is.
struct TOpenedDisc {
    // What the catalog and the pages read through, a folder or an image
    // alike; it lives as long as any of them holds it.
    std::shared_ptr<const TDisc> Disc;
    TSofts Catalog;
};

// True when the folder is the top of a disc: it holds the catalog file.
bool HoldsDisc(const std::filesystem::path &folder);

// The disc that a path chosen in the open dialog stands for: the catalog
// file stands for the folder it lies in; anything else for itself.
std::filesystem::path DiscOfChoice(const std::filesystem::path &chosen);

// The names of the files the open dialog offers as discs, as wildcard
// patterns (folders are always offered).
QStringList DiscFilePatterns();

// When a disc's titles are read: before it is shown, so that a disc whose
// titles cannot be read is never shown (and one shown stays); or while it
// is shown, for the program's start, whose title page needs no titles (a
// reading that fails then ends the program: StartLoadingDisc).
enum class TTitleReading { BeforeShowing, WhileShowing };

// Opens the disc at path, a disc folder or a disc image. When it cannot be
// opened, tells the user why (the error report, and standard error) and
// returns nothing. A disc whose titles are read goes to the top of the
// recent discs.
std::optional<TOpenedDisc> OpenDiscAt(const std::filesystem::path &path,
                                      TTitleReading reading = TTitleReading::BeforeShowing);
