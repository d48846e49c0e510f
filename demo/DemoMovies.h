// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The movies of the demo disc: scenes drawn frame by frame and encoded by
// the ffmpeg command in the codecs of CD-ROM era discs.

#include "demo/DemoTitles.h"

#include <QSize>
#include <QString>

#include <vector>

struct TDemoClip {
    QString Name;        // the file name in avi/ that media lists use
    QString VideoCodec;  // ffmpeg encoder: "cinepak" or "msvideo1"
    QSize Size;
    int Seconds;
    int FramesPerSecond;
    QString AudioCodec;  // "pcm_u8" or "pcm_s16le"
    int SampleRate;
    TSceneMotif Motif;
    int Hue;
    QString Caption;
};

const std::vector<TDemoClip> &DemoClips();

// Draws the clip's frames and has ffmpeg encode them into the file; throws
// std::runtime_error when ffmpeg fails (its messages go to standard error).
void EncodeClip(const TDemoClip &clip, const QString &file);
