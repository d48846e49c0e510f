// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program is two parts. The launcher, sorvanto (shell/Launcher.cpp),
// links no GUI library: it answers --help, --version and wrong arguments
// itself, at the cost of the C++ runtime alone. Everything else it hands to
// the window part, sorvanto-gui.so (shell/main.cpp), a private module that
// links Qt and the pages and that it loads into its own process: one exec
// and one run of the dynamic linker, as before the split, and the process
// stays the one the desktop started (its name, argv[0], /proc/self/exe and
// so the window's class). The module is looked up beside the launcher (the
// build folder), then in the folder an installation puts it in, relative to
// the launcher, never on a search path.

inline constexpr const char *GuiModuleName = "sorvanto-gui.so";

// The window part's start, which the module exports under this name: the
// arguments as main got them; returns the program's exit status.
extern "C" __attribute__((visibility("default"))) int SorvantoGuiMain(int argc, char **argv);
inline constexpr const char *GuiEntryName = "SorvantoGuiMain";

// Loads the window part and runs it with the arguments. When it is missing
// or cannot be loaded, says so on standard error and returns 1.
int RunGuiModule(int argc, char **argv);
