// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 22 × 22 pictures of the navigation buttons: gray at rest (Normal
// mode), in colour while the pointer is over the button (Active mode).

#include <QIcon>

QIcon PrevIcon();    // a left-pointing triangle
QIcon NextIcon();    // a right-pointing triangle
QIcon SearchIcon();  // a page under a magnifying glass
