// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A disc folder for the media tests: a temporary disc whose avi/ folder holds
// clips made by the ffmpeg command.

#include "platform/Disc.h"
#include "tests/support/WaitUntil.h"

#include <QRect>

#include <filesystem>
#include <string>

enum class TClip {
    Cinepak,     // a commercial: 160 × 120, 1 s, Cinepak video and PCM sound
    MSVideo1,    // a demo: 160 × 120, 1 s, MS Video 1 video and PCM sound
    Picture,     // 120 × 90 BMP
    Unplayable,  // text, no media format
    Tall,        // 64 × 16,384 frames shown 256 times as wide
};

// The disc's root folder, for the whole test program.
const std::filesystem::path &MediaDiscRoot();

// The name of the clip inside avi/, made on first use in this process.
std::string ClipName(TClip clip);
// Writes a file of the given content into the disc's avi/ folder.
void WriteMediaFile(const std::string &name, const std::string &content);

class TMediaPlayer;
// The part of a 400 × 300 canvas the player's frame covers when drawn.
QRect DrawnRect(const TMediaPlayer &player);
