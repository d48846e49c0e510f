#pragma once
// The file names of a title's media list.

#include <algorithm>
#include <string>
#include <vector>

// Lines end at CR, LF or CR LF; blank lines name no file and are left out.
inline std::vector<std::string> MediaFileNames(const std::string &mediaFiles)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < mediaFiles.size()) {
        const size_t end = std::min(mediaFiles.find_first_of("\r\n", start), mediaFiles.size());
        if (end > start)
            names.push_back(mediaFiles.substr(start, end - start));
        start = end + 1;
    }
    return names;
}
