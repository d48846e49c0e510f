// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/ScrambleCommand.h"

#include "platform/DiscFiles.h"

#include <cerrno>
#include <fstream>
#include <system_error>

// Reads the input whole, transforms the bytes in memory and writes them out, so the output is
// opened only after the input has been read.
int RunScramble(const TCommandArgs &args)
{
    if (args.size() != 2)
        throw TUsageError("takes an input file and an output file");
    std::vector<uint8_t> bytes = ReadWholeFile(args[0]);
    ScrambleBytes(bytes);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the one test below catches a failed open, write or
    // flush.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + args[1] + ": " + std::generic_category().message(errno));
    return 0;
}
