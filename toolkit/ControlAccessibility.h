// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Screen readers: the toolkit's controls told to Qt's accessibility layer.

// Installs the interfaces of the toolkit's controls (hover labels, pictures,
// play buttons, paint boxes, choice boxes and their open lists, plain
// windows). Safe to call more than once.
void InstallToolkitAccessibility();
