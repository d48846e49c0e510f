// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's arguments: the disc, --help and --version.

#include "shell/CommandLine.h"

#include "Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds argument lists to ParseCommandLine and checks the action, disc path and error that come
// back, then the fixed help and version texts. Relative disc names are joined to this made-up
// directory, which is passed in, so the results depend neither on the real working directory nor
// on files that exist.
const std::filesystem::path WorkingDirectory = "/home/user/games";

// Fields that do not belong to the case's action stay empty and are not compared.
struct TArgsCase {
    std::vector<std::string> Args;
    TCommandAction Action;
    std::filesystem::path DiscRoot;  // for Run
    std::string Error;               // a part of it, for Fail
};

}  // namespace

TEST(CommandLine, ReadsTheDiscFolderHelpAndVersion)
{
    // Help wins over an unknown option beside it, but "--" ends the options, so a "--help" after
    // it names a disc. An absolute path replaces the working directory, and ".." is kept as given,
    // not resolved.
    const TArgsCase cases[] = {
        {{}, TCommandAction::Run, "/home/user/games", ""},
        {{"/media/cdrom"}, TCommandAction::Run, "/media/cdrom", ""},
        {{"disc"}, TCommandAction::Run, "/home/user/games/disc", ""},
        {{"disc.iso"}, TCommandAction::Run, "/home/user/games/disc.iso", ""},
        {{"../ディスク 1"}, TCommandAction::Run, "/home/user/games/../ディスク 1", ""},
        {{"--", "-odd name"}, TCommandAction::Run, "/home/user/games/-odd name", ""},
        {{"-"}, TCommandAction::Run, "/home/user/games/-", ""},
        {{"--help"}, TCommandAction::ShowHelp, "", ""},
        {{"-h"}, TCommandAction::ShowHelp, "", ""},
        {{"/media/cdrom", "--version"}, TCommandAction::ShowVersion, "", ""},
        {{"--bogus", "--help"}, TCommandAction::ShowHelp, "", ""},
        {{"--", "--help"}, TCommandAction::Run, "/home/user/games/--help", ""},
        {{"--bogus"}, TCommandAction::Fail, "", "unknown option --bogus"},
        {{"a", "b"}, TCommandAction::Fail, "", "more than one disc given"},
        {{""}, TCommandAction::Fail, "", "empty"},
    };
    for (const TArgsCase &c : cases) {
        // Brackets keep blanks and empty arguments visible in a failure: {"--", "-odd name"} shows
        // as "[--][-odd name]" and {""} as "[]".
        std::string shown;
        for (const std::string &arg : c.Args)
            shown += '[' + arg + ']';
        const TCommandLine line = ParseCommandLine(c.Args, WorkingDirectory);
        EXPECT_EQ(line.Action, c.Action) << shown;
        if (c.Action == TCommandAction::Run) {
            EXPECT_EQ(line.DiscRoot, c.DiscRoot) << shown;
            // Only a disc named is opened whatever the working directory holds.
            EXPECT_EQ(line.DiscNamed, !c.Args.empty()) << shown;
        }
        if (c.Action == TCommandAction::Fail) {
            EXPECT_NE(line.Error.find(c.Error), std::string::npos) << shown << ": " << line.Error;
        }
    }
}

TEST(CommandLine, HelpAndVersionTexts)
{
    EXPECT_EQ(VersionText(), "sorvanto 1.00\n");
    EXPECT_EQ(std::string(SORVANTO_VERSION), "1.00");
    // A search backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(HelpText().rfind("usage: sorvanto [DISC]\n", 0), 0u) << HelpText();
    for (const char *option : {"--help", "--version"})
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
}
