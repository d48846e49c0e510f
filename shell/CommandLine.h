// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's arguments: sorvanto [DISC], --help, --version; the disc is a
// folder or a disc image. Qt-free: the launcher (shell/Launcher.cpp) answers
// with it before any GUI library is loaded, the window part after the
// toolkit took its own options.

#include <filesystem>
#include <string>
#include <vector>

enum class TCommandAction { Run, ShowHelp, ShowVersion, Fail };

struct TCommandLine {
    TCommandAction Action = TCommandAction::Run;
    // Absolute: the disc named (a folder or a disc image), or the working
    // directory when none is.
    std::filesystem::path DiscRoot;
    std::string Error;       // for Fail
    bool DiscNamed = false;  // a disc was named, rather than the working directory taken
};

// Reads the arguments after the program's name. --help (-h) and --version
// win over everything else, so they answer before the toolkit takes its own
// arguments; "--" ends the options. A relative name is taken from
// workingDirectory.
TCommandLine ParseCommandLine(const std::vector<std::string> &args, const std::filesystem::path &workingDirectory);

// The arguments after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char **argv);

std::string HelpText();
std::string VersionText();

// Says on standard error what is wrong with the arguments and how to get
// the usage; returns the exit status of wrong arguments, 2.
int FailWithUsage(const TCommandLine &line);
