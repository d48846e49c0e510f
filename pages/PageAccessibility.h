// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Screen readers: installs the accessible interfaces of the toolkit's
// controls and of the pages' painted parts. Call once the application exists.

void InstallAccessibility();
