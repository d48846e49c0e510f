// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CommandLine.h"

#include "Version.h"

#include <algorithm>
#include <cstdio>

// Turns the arguments into one action for the caller to carry out and supplies the texts for it.
// Parsing prints nothing: a wrong argument comes back as Fail with its reason, which FailWithUsage
// writes to standard error.
TCommandLine ParseCommandLine(const std::vector<std::string> &args, const std::filesystem::path &workingDirectory)
{
    // Without a "--" this is args.end(), so options are then looked for in the whole list.
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    const auto given = [&](std::initializer_list<const char *> names) {
        return std::any_of(args.begin(), optionsEnd, [&](const std::string &arg) {
            return std::find(names.begin(), names.end(), arg) != names.end();
        });
    };
    if (given({"--help", "-h"}))
        return {TCommandAction::ShowHelp, {}, {}};
    if (given({"--version"}))
        return {TCommandAction::ShowVersion, {}, {}};

    std::vector<std::string> discs;
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        // Only the first "--" is dropped; a second one counts as a disc name.
        if (arg == optionsEnd)
            continue;
        // A lone "-" is taken as a disc name, and so is "-x" after the "--".
        if (arg < optionsEnd && arg->size() > 1 && arg->front() == '-')
            return {TCommandAction::Fail, {}, "unknown option " + *arg};
        discs.push_back(*arg);
    }
    if (discs.size() > 1)
        return {TCommandAction::Fail, {}, "more than one disc given"};
    if (discs.empty())
        return {TCommandAction::Run, workingDirectory, {}};
    // Joined below, an empty name would quietly stand for the working directory.
    if (discs.front().empty())
        return {TCommandAction::Fail, {}, "the disc's name is empty"};
    // An absolute name replaces workingDirectory in the join: from /home, "a.iso" gives
    // /home/a.iso, but "/mnt/a.iso" stays as it is.
    return {TCommandAction::Run, workingDirectory / discs.front(), {}, true};
}

std::vector<std::string> ArgumentsOf(int argc, char **argv)
{
    // With argc 1 the range is empty, which parses as no disc named.
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::string HelpText()
{
    return "usage: sorvanto [DISC]\n"
           "Sorvanto大百科, the encyclopedia of game titles on a disc. Opens the disc DISC:\n"
           "a folder holding its DBFile, bmp/ and avi/, or a disc image read in place (an\n"
           "ISO 9660 .iso, a .cue sheet with its .bin, or a .bin alone). Without DISC, the\n"
           "disc in the working directory, and when that holds none, the disc chosen in the\n"
           "open dialog.\n"
           "\n"
           "  -h, --help     show this help and end\n"
           "      --version  show the version and end\n";
}

std::string VersionText()
{
    return std::string("sorvanto ") + SORVANTO_VERSION + "\n";
}

int FailWithUsage(const TCommandLine &line)
{
    std::fprintf(stderr, "sorvanto: %s (try sorvanto --help)\n", line.Error.c_str());
    return 2;
}
