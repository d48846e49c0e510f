// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu items whose access letters show only while the keyboard is in use,
// as focus marks do: an item "caption(&X)" reads "caption" in a menu the
// mouse opened and "caption(X)" in one the keyboard opened; X chooses the
// item either way.

class QMenu;

// Watches the menu's items from now on, those added later too.
void HideAccessLettersFromTheMouse(QMenu &menu);
