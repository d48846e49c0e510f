// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenDisc.h"

#include "platform/AlcoholImage.h"
#include "platform/CdrdaoToc.h"
#include "platform/CloneCdImage.h"
#include "platform/CueSheet.h"
#include "platform/DiscImage.h"
#include "platform/FolderDisc.h"
#include "platform/NeroImage.h"
#include "platform/SessionVolume.h"
#include "platform/UdfDisc.h"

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

enum class TMark { None, Alcohol, CloneCd, Nero };

// The kind a file's first and last bytes mark it as.
TMark MarkOf(const fs::path &path)
{
    const TRegularFileSource file(path);
    uint8_t head[16] = {};
    const size_t got = file.ReadAt(0, head, sizeof head);
    if (IsAlcoholDescriptor(head, got))
        return TMark::Alcohol;
    if (IsCloneCdControl(head, got))
        return TMark::CloneCd;
    if (IsNeroImage(file))
        return TMark::Nero;
    return TMark::None;
}

}  // namespace

bool HoldsDiscImage(const fs::path &file)
{
    return MarkOf(file) != TMark::None || DetectSectorLayout(file)
           || HoldsUdfVolume(TImageSectors(file, CookedSectors));
}

const std::vector<std::string> &DiscImageExtensions()
{
    static const std::vector<std::string> extensions{".iso", ".cue", ".bin", ".img", ".ccd",
                                                     ".mds", ".mdf", ".nrg", ".toc"};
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
    // The kinds whose descriptor says where the tracks lie, told by their
    // content where they have a mark, else by name.
    const std::string extension = LowerExtension(path);
    const auto tracks = [&](const std::vector<TImageTrack> &found) -> std::shared_ptr<const TDisc> {
        auto sectors = std::make_shared<const TTrackSectors>(path, found);
        // A DVD's volume may be UDF alone.
        if (HoldsUdfVolume(*sectors))
            return std::make_shared<const TUdfDisc>(path, std::move(sectors));
        return std::make_shared<const TDiscImage>(path, std::move(sectors));
    };
    const TMark mark = MarkOf(path);
    if (mark == TMark::Alcohol || extension == ".mds")
        return tracks(ReadAlcoholImage(path));
    if (mark == TMark::CloneCd || extension == ".ccd")
        return tracks(ReadCloneCdImage(path));
    if (mark == TMark::Nero || extension == ".nrg")
        return tracks(ReadNeroImage(path));
    // The data file of an Alcohol image is read as its descriptor says.
    if (const fs::path descriptor = FileBeside(path, ".mds");
        extension == ".mdf" && KindOfFile(descriptor) == TFileKind::Regular)
        return tracks(ReadAlcoholImage(descriptor));
    if (extension == ".toc")
        return tracks(ReadCdrdaoToc(path));
    if (extension == ".cue") {
        const TCueDataTrack track = ReadCueSheet(path);
        const auto found = DetectSectorLayout(track.File);
        if (found != track.Layout)
            throw TDiscImageError(TDiscImageError::WrongSectorMode, path,
                                  "its data track is declared " + SectorLayoutName(track.Layout) + " but "
                                      + track.File.string() + " holds "
                                      + (found ? SectorLayoutName(*found) + " sectors" : "no ISO 9660 volume in them"));
        return std::make_shared<const TDiscImage>(path, SessionVolume(track.File, track.Layout));
    }
    const auto layout = DetectSectorLayout(path);
    if (!layout) {
        // A UDF volume without an ISO 9660 one beside it.
        auto sectors = std::make_shared<const TImageSectors>(path, CookedSectors);
        if (HoldsUdfVolume(*sectors))
            return std::make_shared<const TUdfDisc>(path, std::move(sectors));
    }
    if (!layout)
        throw TDiscImageError(
            TDiscImageError::UnknownFormat, path,
            "it holds no ISO 9660 volume, in 2048-byte sectors or raw 2352-byte ones, and no UDF volume");
    return std::make_shared<const TDiscImage>(path, SessionVolume(path, *layout));
}
