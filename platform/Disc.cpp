// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Disc.h"

#include "catalog/Cp932.h"
#include "platform/CueSheet.h"
#include "platform/DiscImage.h"
#include "platform/FolderDisc.h"

#include <algorithm>
#include <cerrno>

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path &path)
{
    std::string extension = path.extension().string();
    for (char &c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace

TDiscImageError::TDiscImageError(TProblem problem, const fs::path &path, const std::string &detail)
    : std::runtime_error("Cannot read the disc image " + path.string() + ": " + detail), Problem(problem), Path(path)
{
}

const std::vector<std::string> &DiscImageExtensions()
{
    static const std::vector<std::string> extensions{".iso", ".cue", ".bin", ".img"};
    return extensions;
}

bool HasDiscImageName(const fs::path &path)
{
    const std::string extension = LowerExtension(path);
    return std::ranges::find(DiscImageExtensions(), extension) != DiscImageExtensions().end();
}

std::shared_ptr<const TDisc> OpenDisc(const fs::path &path)
{
    const TFileKind kind = KindOfFile(path);
    if (kind == TFileKind::Folder)
        return std::make_shared<const TFolderDisc>(path);
    // A name that is not there is a disc folder without its catalog, unless
    // it is an image's.
    if (kind == TFileKind::Missing)
        throw TFileError(errno == ENOENT || errno == ENOTDIR ? TFileError::Missing : TFileError::Unreadable,
                         HasDiscImageName(path) ? path : path / "DBFile", kind, errno);
    if (kind != TFileKind::Regular)
        throw TFileError(TFileError::NotRegular, path, kind);
    if (LowerExtension(path) == ".cue") {
        const TCueDataTrack track = ReadCueSheet(path);
        const auto found = DetectSectorLayout(track.File);
        if (found != track.Layout)
            throw TDiscImageError(TDiscImageError::WrongSectorMode, path,
                                  "its data track is declared " + SectorLayoutName(track.Layout) + " but "
                                      + track.File.string() + " holds "
                                      + (found ? SectorLayoutName(*found) + " sectors" : "no ISO 9660 volume in them"));
        return std::make_shared<const TDiscImage>(path, track.File, track.Layout);
    }
    const auto layout = DetectSectorLayout(path);
    if (!layout)
        throw TDiscImageError(TDiscImageError::UnknownFormat, path,
                              "it holds no ISO 9660 volume, in 2048-byte sectors or raw 2352-byte ones");
    return std::make_shared<const TDiscImage>(path, path, *layout);
}

std::string DiscFileName(TDiscFolder folder, const std::string &name)
{
    return std::string(DiscFolderName(folder)) + "/" + DiscPathText(name);
}

std::string DiscPathText(const std::string &name)
{
    // Converted first: the second byte of a double-byte character may be 0x5C.
    std::string shown = Cp932ToUtf8(name);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

std::vector<uint8_t> ReadWholeSource(const TByteSource &source, uint64_t maxBytes)
{
    const uint64_t size = source.Size();
    if (size > maxBytes)
        throw TFileError(TFileError::TooLarge, source.Path(), TFileKind::Regular, 0, maxBytes);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    bytes.resize(source.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}

std::vector<uint8_t> ReadSourceStart(const TByteSource &source, size_t size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(size, source.Size())));
    bytes.resize(source.ReadAt(0, bytes.data(), bytes.size()));
    return bytes;
}
