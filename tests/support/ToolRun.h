// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs sorvanto-disc (SORVANTO_DISC_TOOL, which the test target defines) as a
// program and keeps what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The text's lines, without their line ends.
inline std::vector<std::string> TextLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

struct TToolRun {
    int Status = -1;  // the exit status, or -1 when the tool did not exit normally
    std::string Out;
    std::string Err;

    std::vector<std::string> OutLines() const { return TextLines(Out); }
};

// Runs `program`. Standard output and error go to files in `scratch`; the
// program runs in `workingDir` when one is given, else in the test's own.
inline TToolRun RunProgram(const std::filesystem::path &program, const std::vector<std::string> &args,
                           const std::filesystem::path &scratch, const std::filesystem::path &workingDir = {})
{
    const std::filesystem::path out = scratch / "tool.out";
    const std::filesystem::path err = scratch / "tool.err";
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0
            || (!workingDir.empty() && chdir(workingDir.c_str()) != 0))
            _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TToolRun run;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    const auto readAll = [](const std::filesystem::path &file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    run.Out = readAll(out);
    run.Err = readAll(err);
    return run;
}

inline TToolRun RunDiscTool(const std::vector<std::string> &args, const std::filesystem::path &scratch,
                            const std::filesystem::path &workingDir = {})
{
    return RunProgram(SORVANTO_DISC_TOOL, args, scratch, workingDir);
}
