// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Owns a uniquely named folder under the system's temporary directory, from construction until the
// destructor deletes it. Files are written through Write, whose text form hands its bytes to the
// binary one, so line ends stay as given. Paths handed out stop being valid when the object dies.
class TTempFolder {
public:
    TTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvanto-test-XXXXXX").string();
        // mkdtemp replaces the six X's in the string itself, so the final name can be read only
        // after this call.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TTempFolder()
    {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;

    const std::filesystem::path &Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path &relative) const { return path_ / relative; }

    // Writes the bytes to the relative path, creating its folders.
    std::filesystem::path Write(const std::filesystem::path &relative, const std::vector<uint8_t> &bytes) const
    {
        // An absolute path would replace path_ in this join, so callers must pass a relative one.
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
        return file;
    }
    std::filesystem::path Write(const std::filesystem::path &relative, const std::string &text) const
    {
        return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

private:
    std::filesystem::path path_;
};
