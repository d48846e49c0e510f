#pragma once
// The disc's folders and its picture scramble, shared by the program and the
// disc tool. No Qt: plain files and bytes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Every byte of a picture file on the disc is XORed with this mask.
constexpr uint8_t PictureScrambleMask = 0x5A;  // documented in README.md

// Scrambling and unscrambling are the same operation.
void ScrambleBytes(std::vector<uint8_t> &bytes);

enum class TDiscFolder { Bitmaps, Media };  // "bmp", "avi"

// Folder name on the disc for the kind of file.
const char *DiscFolderName(TDiscFolder folder);

// Resolves a file name read from the catalog inside its folder below discRoot:
// '\' separates folders, no absolute name and no ".." may leave the folder,
// and when no file of exactly that name exists a file whose name differs
// only in letter case is taken. Empty when no regular file is found or the
// name would leave its folder.
std::optional<std::filesystem::path> ResolveDiscFile(const std::filesystem::path &discRoot,
                                                     TDiscFolder folder,
                                                     const std::string &name);

// True when the name would leave its folder (reported by the disc check).
bool LeavesDiscFolder(const std::string &name);

// The whole content of a file; throws std::runtime_error naming the file and
// the system's reason.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path &file);
