// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// libmpv, loaded when a player is first needed rather than at the program's
// start: it pulls in a couple of hundred libraries that most sessions never
// use. The program calls libmpv's functions as declared in its headers;
// here they are defined to call the library loaded. No Qt.

// Loads libmpv once for the whole process (later calls return at once, or
// wait for a load already under way). Throws std::runtime_error saying why
// when it cannot be loaded. Every other libmpv function may be called once
// this has returned.
void LoadMpvLibrary();
