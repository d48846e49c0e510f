// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every text the program shows the user about a failure, in one table, and
// the error that carries such a text to the error report. A file of the disc
// is named as the disc names it, its folder and its name joined by '/'
// ("avi/95CM.AVI"); the catalog and the disc itself by their paths.

#include "catalog/RegularFile.h"
#include "catalog/SoftUnit.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

enum class TMessage {
    CatalogMissing,       // %1 the catalog file
    CatalogNotRegular,    // %1 the file, %2 its kind
    CatalogNoPermission,  // %1 the file
    CatalogReadError,     // %1 the file
    CatalogBroken,        // %1 the file
    CatalogDiscGone,      // %1 the file
    TitleUnreadable,      // %1 the catalog file
    TitleChanged,         // %1 the catalog file
    PictureNotRegular,    // %1 the picture as the disc names it, %2 its kind
    PictureNoPermission,  // %1 the picture
    PictureReadError,     // %1 the picture
    PictureFileTooLarge,  // %1 the picture
    PictureBroken,        // %1 the picture
    PictureDiscGone,      // %1 the picture
    PictureUndecodable,   // %1 the picture
    PictureTooLarge,      // %1 the picture, %2 width, %3 height, %4 the limit
    MediaMissing,         // %1 the media file as the disc names it
    MediaOutsideFolder,   // %1 the media file
    MediaNotRegular,      // %1 the media file, %2 its kind
    MediaNoPermission,    // %1 the media file
    MediaReadError,       // %1 the media file
    MediaBroken,          // %1 the media file
    MediaDiscGone,        // %1 the media file
    MediaNotPlayable,     // %1 the media file
    MediaTooLarge,        // %1 the media file, %2 width, %3 height, %4 the limit
    DiscMissing,          // %1 the disc image
    DiscNotRegular,       // %1 what was named as the disc, %2 its kind
    DiscNoPermission,     // %1 the disc
    DiscReadError,        // %1 the disc
    DiscBroken,           // %1 the disc image
    DiscUnknownFormat,    // %1 the file
    DiscNoDataTrack,      // %1 the disc image
    DiscUnsupportedMode,  // %1 the disc image
    DiscWrongSectorMode,  // %1 the disc image
    DiscOutsideFolder,    // %1 the cue sheet
    DiscCueSheetLine,     // %1 the cue sheet, %2 the number of its line that cannot be read
    DiscArchive,          // %1 the archive
    PlayerCannotStart,
    SoundOff,
    KeywordWithoutCp932,  // %1 the characters
    RecentDiscGone,       // %1 the disc's folder or image
    ExportNoPermission,   // %1 the file written
    ExportNoSpace,        // %1 the file written
    ExportFailed,         // %1 the file written
    ExportCancelled,      // %1 the file written
    UnexpectedError,
};

// The message's text with its arguments in place.
QString MessageText(TMessage message, const QStringList &arguments = {});
// The kind of a file in the user's words ("フォルダ", ...).
QString FileKindText(TFileKind kind);

// A failure told in the user's words (Text), with the technical reason in
// English for standard error and bug reports (Reason; may be empty). What()
// holds both.
class TUserError : public std::runtime_error {
public:
    TUserError(const QString &text, const QString &reason);
    TUserError(TMessage message, const QStringList &arguments, const std::string &reason);

    QString Text;
    QString Reason;
};

// What a file that failed is to the user.
enum class TFileSubject {
    Catalog,  // DBFile, named by its path
    Picture,  // a picture of bmp/, named as the disc names it
    Media,    // a file of avi/, named as the disc names it
    Disc,     // the disc, a folder or an image, named by its path
};

// The failure of a file in the user's words: why it could not be read
// (missing, no regular file, no permission, too large, damaged, the disc
// went away, a read error, and for a disc image, what of it cannot be read),
// or why a picture does not show (TPictureError). Other errors are told as
// the subject's damage.
TUserError FileFailure(TFileSubject subject, const QString &name, const std::exception &cause);
// The disc (a folder or a disc image) at `location` that could not be
// opened, naming the file that failed (the image, or the file of a cue
// sheet's data track). A folder that is not there is told as its missing
// catalog.
TUserError DiscFailure(const std::filesystem::path &location, const std::exception &cause);
// A title whose record could not be read again for a page.
TUserError TitleFailure(const TRecordReadError &cause);

// What the error report tells of an exception: its text in the user's
// words, and its technical reason (empty when there is none).
QString UserText(const std::exception &error);
QString TechnicalReason(const std::exception &error);
