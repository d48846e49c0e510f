// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The invented titles of the demo disc, composed from a few short tables so
// that their names mix every way Japanese titles are written.

#include <QSize>
#include <QString>

#include <vector>

enum class TSceneMotif { Space, Field, Map, Blocks, Road, Landscape };

// A series of titles shares its pictures.
struct TDemoSeries {
    QString Katakana;
    QString Romaji;
    int Genre;
    TSceneMotif Motif;
    int Hue;
    QSize TitlePictureSize;
    QString TitlePictureFile;
    QString CoverFile;
    QString BackCoverFile;  // empty: the series has no back cover
};

// One title with the record fields of the disc source.
struct TDemoTitle {
    QString Title;
    int Platform;
    double ReleaseDate;
    int Price;
    int PriceTax;
    int Genre;
    QString GenreName;
    int PrevPrice;
    int PrevPriceTax;
    QString RomInfo;
    QString Description;
    QString MediaFiles;
    QString TitlePictureFile;
    QString CoverFile;
    QString BackCoverFile;
};

const std::vector<TDemoSeries> &DemoSeries();
std::vector<TDemoTitle> DemoTitles();
