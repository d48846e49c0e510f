#pragma once
// Every text the program shows the user about a failure, in one table, and
// the error that carries such a text to the error report.

#include "catalog/RegularFile.h"
#include "catalog/SoftUnit.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <string>

enum class TMessage {
    CatalogMissing,      // %1 the catalog file
    CatalogNotRegular,   // %1 the file, %2 its kind
    CatalogUnreadable,   // %1 the file
    TitleUnreadable,     // %1 the catalog file
    TitleChanged,        // %1 the catalog file
    PictureNotRegular,   // %1 the picture as the disc names it, %2 its kind
    PictureUnreadable,   // %1 the picture
    PictureUndecodable,  // %1 the picture
    PictureTooLarge,     // %1 the picture, %2 width, %3 height, %4 the limit
    MediaMissing,        // %1 the media file as the disc names it
    MediaOutsideFolder,  // %1 the media file
    MediaNotRegular,     // %1 the media file, %2 its kind
    MediaUnreadable,     // %1 the media file
    MediaNotPlayable,    // %1 the media file
    MediaTooLarge,       // %1 the media file, %2 width, %3 height, %4 the limit
    PlayerCannotStart,
    SoundOff,
    KeywordWithoutCp932,  // %1 the characters
    RecentDiscGone,       // %1 the disc's folder or image
    UnexpectedError,
};

// The message's text with its arguments in place.
QString MessageText(TMessage message, const QStringList &arguments = {});
// The kind of a file in the user's words ("フォルダ", ...).
QString FileKindText(TFileKind kind);

// A failure told in the user's words (Text), with the technical reason for
// a bug report (Reason; empty when Text holds whole report texts already).
// What() holds both, as the report shows them.
class TUserError : public std::runtime_error {
public:
    TUserError(const QString &text, const QString &reason);
    TUserError(TMessage message, const QStringList &arguments, const std::string &reason);

    QString Text;
    QString Reason;
};

// A picture of the disc (`discName` as the disc names it) that could not be
// read (TFileError) or decoded (TPictureError), in the user's words.
TUserError PictureFailure(const QString &discName, const std::exception &cause);
// The catalog file that could not be loaded.
TUserError CatalogFailure(const QString &fileName, const std::exception &cause);
// A title whose record could not be read again for a page.
TUserError TitleFailure(const TRecordReadError &cause);

// What the error report shows for an exception: its text in the user's
// words, then its technical reason on a second line.
QString ReportText(const std::exception &error);
