// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The image lists' art, drawn at start: each function returns one list's
// strip (its images side by side, ARGB32 premultiplied, alpha 0 where the
// list is transparent). Those with a ratio draw it for a device of that
// pixel ratio, ratio times as many pixels each way (rounded up).

#include <QImage>

QImage DrawMediaMarks(qreal ratio);    // ImageCM: Demo, CM, Graph film marks
QImage DrawFieldMarks();               // ImageChar: yen and D
QImage DrawPlatformTags(qreal ratio);  // ImagePlathome: platform codes 1..7
QImage DrawGenreBadges(qreal ratio);   // ImageGenre: genre codes 1..13 and ROM
QImage DrawMediaPanel(qreal ratio);    // ImageMediaPanel: the film frame
QImage DrawPlayTags(qreal ratio);      // ImagePlay: CM, Demo, Graph in four looks each
QImage DrawTitleLogo(qreal ratio);     // ImageTitleLogo
QImage DrawMiniLogo(qreal ratio);      // ImageMiniLogo
QImage DrawCreditLogo(qreal ratio);    // ImageCreditLogo
QImage DrawSigil(qreal ratio);         // ImageSigil

// The program's icon, size × size: the logo's globe under its magnifying
// glass, without the title, on a transparent ground.
QImage DrawProgramIcon(int size);
