// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OpenDisc.h"

#include "platform/AlcoholImage.h"
#include "platform/CdrdaoToc.h"
#include "platform/ChdSectors.h"
#include "platform/CloneCdImage.h"
#include "platform/CueSheet.h"
#include "platform/DiscImage.h"
#include "platform/FolderDisc.h"
#include "platform/ImageSectors.h"
#include "platform/NeroImage.h"
#include "platform/SessionVolume.h"
#include "platform/TrackSectors.h"
#include "platform/UdfDisc.h"

#include "catalog/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The extension keeps its dot and is empty for a name without one, or for a bare ".iso", whose
// leading dot belongs to the stem.
std::string LowerExtension(const fs::path &path)
{
    std::string extension = path.extension().string();
    // Only ASCII letters change, whatever the locale: ".CUE" becomes ".cue".
    for (char &c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace

const std::vector<std::string> &DiscImageExtensions()
{
    static const std::vector<std::string> extensions{".iso", ".cue", ".bin", ".img", ".chd",
                                                     ".ccd", ".mds", ".mdf", ".nrg", ".toc"};
    return extensions;
}

bool HasDiscImageName(const fs::path &path)
{
    const std::string extension = LowerExtension(path);
    return std::ranges::find(DiscImageExtensions(), extension) != DiscImageExtensions().end();
}

namespace {

// The first bytes of a file, from which its kind is told.
constexpr size_t KindBytes = 17 * VolumeSectorBytes;

bool StartsWith(const std::vector<uint8_t> &start, std::string_view magic)
{
    return start.size() >= magic.size() && std::equal(magic.begin(), magic.end(), start.begin(), [](char a, uint8_t b) {
               return static_cast<uint8_t>(a) == b;
           });
}

// Archives and compressed files, which may hold an image but are none.
constexpr std::pair<std::string_view, const char *> ArchiveMagics[] = {
    {"PK\x03\x04", "zip"},
    {"PK\x05\x06", "zip"},
    {"7z\xBC\xAF\x27\x1C", "7z"},
    {std::string_view("Rar!\x1A\x07\x00", 7), "rar"},
    {"Rar!\x1A\x07\x01", "rar"},
    {"\x1F\x8B", "gzip"},
    {std::string_view("\xFD"
                      "7zXZ\x00",
                      6),
     "xz"},
    {"BZh", "bzip2"},
    {"\x28\xB5\x2F\xFD", "zstd"},
};

// Images of kinds that begin with a signature of their own: a CHD, an
// Alcohol descriptor, a CloneCD control file.
constexpr std::string_view ChdSignature = "MComprHD";
constexpr std::string_view ImageSignatures[] = {ChdSignature, "MEDIA DESCRIPTOR", "[CloneCD]"};

std::optional<const char *> ArchiveKind(const std::vector<uint8_t> &start)
{
    for (const auto &[magic, kind] : ArchiveMagics)
        if (StartsWith(start, magic))
            return kind;
    return std::nullopt;
}

// The volume descriptors of a volume of 2048-byte sectors, of whatever
// standard (ISO 9660 "CD001", UDF's "BEA01", "NSR02", "NSR03", "TEA01"), begin
// with their identifier at byte 1 of sector 16.
bool HoldsVolumeRecognition(const std::vector<uint8_t> &start)
{
    constexpr size_t at = 16 * VolumeSectorBytes + 1;
    if (start.size() < at + 5)
        return false;
    const std::string_view id(reinterpret_cast<const char *>(start.data()) + at, 5);
    return id == "CD001" || id == "BEA01" || id == "NSR02" || id == "NSR03" || id == "TEA01";
}

// A volume kept alone in its file, numbered as its records say (a later
// session's is numbered from the session's start).
std::shared_ptr<const TDisc> OpenSectors(const fs::path &path, const TSectorLayout &layout)
{
    return std::make_shared<const TDiscImage>(path, SessionVolume(fs::absolute(path), layout));
}

// An image whose descriptor says where its tracks lie: the last session's
// data track is the volume.
std::shared_ptr<const TDisc> OpenTracks(const fs::path &path, const std::vector<TImageTrack> &tracks)
{
    auto sectors = std::make_shared<const TTrackSectors>(path, tracks);
    // A DVD's volume may be UDF alone.
    if (HoldsUdfVolume(*sectors))
        return std::make_shared<const TUdfDisc>(path, std::move(sectors));
    return std::make_shared<const TDiscImage>(path, std::move(sectors));
}

bool EndsWithNeroFooter(const fs::path &path)
{
    return IsNeroImage(TRegularFileSource(path));
}

// A UDF volume without an ISO 9660 one beside it (mkudffs).
bool HoldsUdfAlone(const fs::path &path)
{
    return HoldsUdfVolume(TImageSectors(fs::absolute(path), CookedSectors));
}

std::shared_ptr<const TDisc> OpenCueSheet(const fs::path &path)
{
    const TCueDataTrack track = ReadCueSheet(path);
    const auto found = DetectSectorLayout(track.File, track.Place.FileOffset);
    if (found != track.Layout)
        throw TDiscImageError(
            TDiscImageError::WrongSectorMode, path,
            "line " + std::to_string(track.Line) + ": its data track is declared " + SectorLayoutName(track.Layout)
                + " but " + track.File.string() + " holds "
                + (found ? SectorLayoutName(*found) + " sectors" : "no ISO 9660 volume in them")
                + (track.Place.FileOffset ? " from byte " + std::to_string(track.Place.FileOffset) : std::string()));
    return std::make_shared<const TDiscImage>(path, SessionVolume(track.File, track.Layout, track.Place));
}

// Each kind of image, told from its first bytes (and, for a volume in plain
// or raw sectors, from its sector 16), tried in this order: the kinds with a
// mark or a name of their own before a volume found in the sectors, since
// their data files hold one too.
struct TImageKind {
    bool (*Holds)(const fs::path &path, const std::vector<uint8_t> &start);
    std::shared_ptr<const TDisc> (*Open)(const fs::path &path);
};

const TImageKind ImageKinds[] = {
    {[](const fs::path &, const std::vector<uint8_t> &start) { return StartsWith(start, ChdSignature); },
     [](const fs::path &path) -> std::shared_ptr<const TDisc> {
         return std::make_shared<const TDiscImage>(path, std::make_shared<const TChdSectors>(path));
     }},
    // These three are told by their mark, else by name.
    {[](const fs::path &path, const std::vector<uint8_t> &start) {
         return IsAlcoholDescriptor(start.data(), start.size()) || LowerExtension(path) == ".mds";
     },
     [](const fs::path &path) { return OpenTracks(path, ReadAlcoholImage(path)); }},
    // The data file of an Alcohol image is read as its descriptor beside it
    // says.
    {[](const fs::path &path, const std::vector<uint8_t> &) {
         return LowerExtension(path) == ".mdf" && KindOfFile(FileBeside(path, ".mds")) == TFileKind::Regular;
     },
     [](const fs::path &path) {
         const fs::path descriptor = FileBeside(path, ".mds");
         return OpenTracks(descriptor, ReadAlcoholImage(descriptor));
     }},
    {[](const fs::path &path, const std::vector<uint8_t> &start) {
         return IsCloneCdControl(start.data(), start.size()) || LowerExtension(path) == ".ccd";
     },
     [](const fs::path &path) { return OpenTracks(path, ReadCloneCdImage(path)); }},
    {[](const fs::path &path, const std::vector<uint8_t> &) {
         return EndsWithNeroFooter(path) || LowerExtension(path) == ".nrg";
     },
     [](const fs::path &path) { return OpenTracks(path, ReadNeroImage(path)); }},
    // A cdrdao table of contents has no mark of its own.
    {[](const fs::path &path, const std::vector<uint8_t> &) { return LowerExtension(path) == ".toc"; },
     [](const fs::path &path) { return OpenTracks(path, ReadCdrdaoToc(path)); }},
    {[](const fs::path &path, const std::vector<uint8_t> &) { return DetectSectorLayout(path).has_value(); },
     [](const fs::path &path) { return OpenSectors(path, *DetectSectorLayout(path)); }},
    {[](const fs::path &, const std::vector<uint8_t> &start) {
         return LooksLikeCueSheet(std::string(start.begin(), start.end()));
     },
     OpenCueSheet},
    {[](const fs::path &path, const std::vector<uint8_t> &) { return HoldsUdfAlone(path); },
     [](const fs::path &path) -> std::shared_ptr<const TDisc> {
         return std::make_shared<const TUdfDisc>(
             path, std::make_shared<const TImageSectors>(fs::absolute(path), CookedSectors));
     }},
};

}  // namespace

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
    std::vector<uint8_t> start(KindBytes);
    start.resize(TRegularFileSource(path).ReadAt(0, start.data(), start.size()));
    for (const TImageKind &image : ImageKinds)
        if (image.Holds(path, start))
            return image.Open(path);
    if (const auto archive = ArchiveKind(start))
        throw TDiscImageError(TDiscImageError::Archive, path,
                              std::string("it is a ") + *archive
                                  + " archive, no disc image: unpack the image it holds and open that");
    throw TDiscImageError(TDiscImageError::UnknownFormat, path,
                          "it is no cue sheet, CHD, CloneCD, Alcohol, Nero or cdrdao image and holds no ISO 9660 "
                          "volume, in 2048-byte sectors or raw 2352- or 2448-byte ones, and no UDF volume");
}

bool LooksLikeDiscImage(const fs::path &path)
{
    try {
        if (KindOfFile(path) != TFileKind::Regular)
            return false;
        std::vector<uint8_t> start(KindBytes);
        start.resize(TRegularFileSource(path).ReadAt(0, start.data(), start.size()));
        return std::ranges::any_of(ImageKinds, [&](const TImageKind &image) { return image.Holds(path, start); })
               || ArchiveKind(start) || HoldsVolumeRecognition(start)
               || std::ranges::any_of(ImageSignatures,
                                      [&](std::string_view magic) { return StartsWith(start, magic); });
    } catch (const TFileError &) {
        return false;
    }
}
