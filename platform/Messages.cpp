// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Messages.h"

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "platform/PictureDecoder.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>

namespace {

// Turns failures into the Japanese sentences shown to the user. An exception is first classified
// by its dynamic type and problem code, the result and the kind of file involved select a
// TMessage, and MessageText finds that message's text and fills in the names and numbers. The
// outcome is a TUserError holding the user's text apart from the technical reason, which UserText
// and TechnicalReason later read back. The tables are constant and the functions keep no state
// between calls, so nothing has to be set up first.
struct TMessageText {
    TMessage Message;
    const char *Text;  // UTF-8
};

// Rows are found by their Message, so their order is free, but each TMessage needs one.
// Placeholders must be numbered from %1 without gaps, in the order the callers pass their
// arguments, because MessageText stops at the first number the text lacks.
const TMessageText MessageTexts[] = {
    {TMessage::CatalogMissing,
     "カタログファイル「%1」が見つかりません。ディスクのいちばん上のフォルダから起動してください。"},
    {TMessage::CatalogNotRegular, "カタログファイル「%1」はふつうのファイルではなく%2なので、読み込めません。"},
    {TMessage::CatalogNoPermission, "カタログファイル「%1」は読み取りが許可されていないため、読み込めません。"},
    {TMessage::CatalogReadError, "カタログファイル「%1」をディスクから読み出せません。"
                                 "ディスクが傷ついているか、取り外された可能性があります。"},
    {TMessage::CatalogBroken,
     "カタログファイル「%1」を読み込めません。ディスクが傷ついているか、ファイルが壊れています。"},
    {TMessage::CatalogDiscGone,
     "ディスクが取り外されたか、移動または削除されたため、カタログファイル「%1」を読み込めません。"},
    {TMessage::TitleUnreadable,
     "このタイトルの情報をカタログファイル「%1」から読み込めません。ディスクが取り出されたか、"
     "傷ついている可能性があります。"},
    {TMessage::TitleChanged,
     "このタイトルの情報をカタログファイル「%1」から読み込めません。起動した後でカタログファイルが"
     "書き換えられたか、短くなっています。もう一度起動してください。"},
    {TMessage::PictureNotRegular, "画像ファイル「%1」はふつうのファイルではなく%2なので、表示できません。"},
    {TMessage::PictureNoPermission, "画像ファイル「%1」は読み取りが許可されていないため、表示できません。"},
    {TMessage::PictureReadError, "画像ファイル「%1」をディスクから読み出せないため、表示できません。"},
    {TMessage::PictureFileTooLarge, "画像ファイル「%1」は大きすぎるため、表示できません。"},
    {TMessage::PictureBroken, "画像ファイル「%1」はディスクイメージの中で壊れているため、表示できません。"},
    {TMessage::PictureDiscGone,
     "ディスクが取り外されたか、移動または削除されたため、画像ファイル「%1」を表示できません。"},
    {TMessage::PictureUndecodable, "画像ファイル「%1」は壊れているか形式が違うため、表示できません。"},
    {TMessage::PictureTooLarge, "画像ファイル「%1」の画像は %2 × %3 ピクセルと大きすぎるため、表示できません "
                                "(表示できるのは %4 ピクセルまでです)。"},
    {TMessage::MediaMissing, "再生するファイル「%1」が見つかりません。"},
    {TMessage::MediaOutsideFolder, "再生するファイル「%1」は avi フォルダの外にあるため、再生できません。"},
    {TMessage::MediaNotRegular, "再生するファイル「%1」はふつうのファイルではなく%2なので、再生できません。"},
    {TMessage::MediaNoPermission, "再生するファイル「%1」は読み取りが許可されていないため、再生できません。"},
    {TMessage::MediaReadError, "再生するファイル「%1」をディスクから読み出せないため、再生できません。"},
    {TMessage::MediaBroken, "再生するファイル「%1」はディスクイメージの中で壊れているため、再生できません。"},
    {TMessage::MediaDiscGone, "ディスクが取り外されたか、移動または削除されたため、「%1」を再生できません。"},
    {TMessage::MediaNotPlayable, "再生するファイル「%1」は再生できない形式か、壊れています。"},
    {TMessage::MediaTooLarge, "再生するファイル「%1」の映像は %2 × %3 ピクセルと大きすぎるため、再生できません "
                              "(表示できるのは %4 ピクセルまでです)。"},
    {TMessage::DiscMissing, "ディスクイメージ「%1」が見つかりません。"},
    {TMessage::DiscNotRegular, "「%1」はフォルダでもディスクイメージでもなく%2なので、開けません。"},
    {TMessage::DiscNoPermission, "ディスク「%1」は読み取りが許可されていないため、開けません。"},
    {TMessage::DiscReadError,
     "ディスク「%1」を読み出せないため、開けません。ディスクが傷ついているか、取り外された可能性があります。"},
    {TMessage::DiscBroken, "ディスクイメージ「%1」は壊れているため、開けません。"},
    {TMessage::DiscUnknownFormat, "「%1」は読むことのできるディスクイメージではないため、開けません。"},
    {TMessage::DiscNoDataTrack, "ディスクイメージ「%1」には音楽のトラックしかないため、開けません。"},
    {TMessage::DiscUnsupportedMode,
     "ディスクイメージ「%1」のデータは読むことのできない形式で書かれているため、開けません。"},
    {TMessage::DiscWrongSectorMode,
     "ディスクイメージ「%1」のデータがキューシートに書かれた形式と合わないため、開けません。"},
    {TMessage::DiscOutsideFolder, "キューシート「%1」が自分のフォルダの外にあるファイルを指しているため、開けません。"},
    {TMessage::DiscCueSheetLine, "キューシート「%1」の %2 行目に誤りがあるため、開けません。"},
    {TMessage::DiscArchive, "「%1」はディスクイメージではなく圧縮ファイル (アーカイブ) です。"
                            "中のディスクイメージを取り出してから開いてください。"},
    {TMessage::PlayerCannotStart, "映像を再生する準備ができませんでした。"},
    {TMessage::SoundOff, "音を出せる装置が見つからないため、音なしで再生します。"},
    {TMessage::KeywordWithoutCp932, "キーワードの「%1」はディスクの文字にない文字なので、検索できません。"},
    {TMessage::RecentDiscGone, "ディスク「%1」が見つからないため、最近使ったディスクの一覧から外しました。"},
    {TMessage::ExportNoPermission, "「%1」は、そのフォルダへの書き込みが許可されていないため、書き出せません。"},
    {TMessage::ExportNoSpace,
     "書き出し先のディスクに空きが足りないため、「%1」を書き出せませんでした。ファイルは元のままです。"},
    {TMessage::ExportFailed, "書き込み中にエラーが起きたため、「%1」を書き出せませんでした。ファイルは元のままです。"},
    {TMessage::ExportCancelled, "書き出しを取り消しました。「%1」は書き込まれていません。"},
    {TMessage::UnexpectedError, "思いがけないエラーが起きました。"},
};

QString Number(int64_t value)
{
    // The fixed C locale keeps the digits the same whatever the user's regional settings are.
    return QLocale(QLocale::C).toString(static_cast<qlonglong>(value));
}

// Why a file could not be read, as the user is told.
enum TCause { Missing, NotRegular, NoPermission, ReadError, TooLarge, Broken, DiscGone, CauseCount };

// Reduces an error to one TCause, which then serves as an index into the message tables. A
// specific Problem decides alone; the system error number is consulted just for Unreadable.
TCause CauseOf(const TFileError &error)
{
    switch (error.Problem) {
    case TFileError::Missing: return Missing;
    case TFileError::NotRegular: return NotRegular;
    case TFileError::TooLarge: return TooLarge;
    case TFileError::Broken: return Broken;
    case TFileError::DiscGone: return DiscGone;
    // Unreadable says nothing about the reason, so the error number below refines it: EACCES
    // becomes NoPermission, ENODEV becomes DiscGone, EIO becomes ReadError.
    case TFileError::Unreadable: break;
    }
    switch (error.Error) {
    case EACCES:
    case EPERM: return NoPermission;
    // What a drive, a removed stick or a share that dropped answers.
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return DiscGone;
    // Takes in error numbers without a case of their own, so an unfamiliar one is still told as a
    // read error.
    default: return ReadError;
    }
}

// The message of each cause for each subject, in TCause order.
using TCauseMessages = std::array<TMessage, CauseCount>;
// The position in the list is the cause, so reordering TCause means reordering all four tables. A
// new cause needs an entry in each: a list that is too short still compiles, and the rest is
// filled with the enum's zero value, CatalogMissing. Here TooLarge has no text of its own and
// shares CatalogBroken with Broken.
const TCauseMessages CatalogMessages = {
    TMessage::CatalogMissing, TMessage::CatalogNotRegular, TMessage::CatalogNoPermission, TMessage::CatalogReadError,
    TMessage::CatalogBroken,  TMessage::CatalogBroken,     TMessage::CatalogDiscGone,
};
// There is no separate message for a missing picture, so Missing is told as PictureReadError, the
// same as a read error.
const TCauseMessages PictureMessages = {
    TMessage::PictureReadError, TMessage::PictureNotRegular,   TMessage::PictureNoPermission,
    TMessage::PictureReadError, TMessage::PictureFileTooLarge, TMessage::PictureBroken,
    TMessage::PictureDiscGone,
};
// TooLarge here concerns the file and falls back to MediaReadError; MediaTooLarge speaks of the
// pixels of the video and is not used by this table.
const TCauseMessages MediaMessages = {
    TMessage::MediaMissing,   TMessage::MediaNotRegular, TMessage::MediaNoPermission, TMessage::MediaReadError,
    TMessage::MediaReadError, TMessage::MediaBroken,     TMessage::MediaDiscGone,
};
// DiscGone shares DiscReadError, whose text already mentions that the disc may have been removed.
// TooLarge is told as DiscBroken.
const TCauseMessages DiscMessages = {
    TMessage::DiscMissing, TMessage::DiscNotRegular, TMessage::DiscNoPermission, TMessage::DiscReadError,
    TMessage::DiscBroken,  TMessage::DiscBroken,     TMessage::DiscReadError,
};

// Returns a reference to one of the constant tables above, so the result stays valid for the
// caller. Disc leaves the switch and gets the final return, which also gives the function a value
// for a subject without a case.
const TCauseMessages &MessagesOf(TFileSubject subject)
{
    switch (subject) {
    case TFileSubject::Catalog: return CatalogMessages;
    case TFileSubject::Picture: return PictureMessages;
    case TFileSubject::Media: return MediaMessages;
    case TFileSubject::Disc: break;
    }
    return DiscMessages;
}

// Picks the message for what is wrong inside a disc image. UnknownFormat doubles as the fallback
// for a problem that has no case here.
TMessage ImageMessage(TDiscImageError::TProblem problem)
{
    switch (problem) {
    case TDiscImageError::NoDataTrack: return TMessage::DiscNoDataTrack;
    case TDiscImageError::UnsupportedMode: return TMessage::DiscUnsupportedMode;
    case TDiscImageError::WrongSectorMode: return TMessage::DiscWrongSectorMode;
    case TDiscImageError::OutsideFolder: return TMessage::DiscOutsideFolder;
    case TDiscImageError::CueSheetLine: return TMessage::DiscCueSheetLine;
    case TDiscImageError::Archive: return TMessage::DiscArchive;
    case TDiscImageError::UnknownFormat: break;
    }
    return TMessage::DiscUnknownFormat;
}

}  // namespace

QString MessageText(TMessage message, const QStringList &arguments)
{
    // The result is dereferenced without a comparison with the table's end, which relies on the
    // table having a row for the message.
    const auto entry = std::find_if(std::begin(MessageTexts), std::end(MessageTexts),
                                    [message](const TMessageText &m) { return m.Message == message; });
    // Each round fills the lowest placeholder left. With MediaMissing and the arguments name and
    // kind, the first round replaces %1; the second finds no %2 in the text and ends the loop, so
    // the kind is dropped. Callers may therefore pass the same list for messages that use less of
    // it.
    QString text = QString::fromUtf8(entry->Text);
    // Arguments beyond the text's own are left out.
    for (qsizetype i = 0; i < arguments.size() && text.contains(QLatin1Char('%') + QString::number(i + 1)); ++i)
        text = text.arg(arguments[i]);
    return text;
}

// The words must read well directly before "なので" in the NotRegular messages, where they replace
// %2. FileFailure asks for the kind whatever the cause, so Regular and Missing need an answer too,
// although messages without %2 drop it.
QString FileKindText(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Folder: return QStringLiteral("フォルダ");
    case TFileKind::Fifo: return QStringLiteral("名前付きパイプ (FIFO)");
    case TFileKind::Socket: return QStringLiteral("ソケット");
    case TFileKind::CharacterDevice: return QStringLiteral("キャラクタデバイス");
    case TFileKind::BlockDevice: return QStringLiteral("ブロックデバイス");
    case TFileKind::Missing:
    case TFileKind::Regular:
    case TFileKind::Other: break;
    }
    return QStringLiteral("特殊なファイル");
}

// The base class gets text and reason joined by a line break as UTF-8, so what() holds both; with
// an empty reason it is the text alone, without a trailing break.
TUserError::TUserError(const QString &text, const QString &reason)
    : std::runtime_error((reason.isEmpty() ? text : text + QLatin1Char('\n') + reason).toStdString()), Text(text),
      Reason(reason)
{
}

// Builds the text from the table and delegates, so both constructors compose what() in the same
// way.
TUserError::TUserError(TMessage message, const QStringList &arguments, const std::string &reason)
    : TUserError(MessageText(message, arguments), QString::fromStdString(reason))
{
}

// Tries the specific exception types first and falls back to the subject. The pointer form of
// dynamic_cast yields null on a mismatch, so each test simply passes on to the next. Whichever
// branch is taken, cause.what() is kept as the technical reason.
TUserError FileFailure(TFileSubject subject, const QString &name, const std::exception &cause)
{
    if (const auto *file = dynamic_cast<const TFileError *>(&cause))
        return {MessagesOf(subject)[CauseOf(*file)], {name, FileKindText(file->Kind)}, cause.what()};
    // The problem alone picks the message here, whatever the subject. The line number is passed
    // each time but appears just in DiscCueSheetLine, the one image message with a %2.
    if (const auto *image = dynamic_cast<const TDiscImageError *>(&cause))
        return {ImageMessage(image->Problem), {name, Number(image->Line)}, cause.what()};
    // Only TooLarge has measurements to show: width, height and the pixel limit become %2, %3 and
    // %4. Other picture errors go on to the switch, where the Picture subject gives
    // PictureUndecodable.
    if (const auto *picture = dynamic_cast<const TPictureError *>(&cause);
        picture && picture->Problem == TPictureError::TooLarge)
        return {TMessage::PictureTooLarge,
                {name, Number(picture->Width), Number(picture->Height), Number(MaxPicturePixels)},
                cause.what()};
    switch (subject) {
    case TFileSubject::Catalog: return {TMessage::CatalogBroken, {name}, cause.what()};
    case TFileSubject::Picture: return {TMessage::PictureUndecodable, {name}, cause.what()};
    case TFileSubject::Media: return {TMessage::MediaNotPlayable, {name}, cause.what()};
    case TFileSubject::Disc: break;
    }
    return {TMessage::DiscBroken, {name}, cause.what()};
}

TUserError DiscFailure(const std::filesystem::path &location, const std::exception &cause)
{
    // A file error carries the path of the file that failed, which can differ from location; other
    // errors have no such path, so location is named instead.
    const auto *file = dynamic_cast<const TFileError *>(&cause);
    if (!file)
        return FileFailure(TFileSubject::Disc, QString::fromStdString(location.string()), cause);
    const QString name = QString::fromStdString(file->Path.string());
    // Both conditions matter: a missing file under a location without an image name is told as a
    // missing catalog, while a missing image, or any other problem in a folder, keeps the Disc
    // messages.
    if (file->Problem == TFileError::Missing && !HasDiscImageName(location))
        return FileFailure(TFileSubject::Catalog, name, cause);
    // The file that failed: the image, or the data file its cue sheet names.
    return FileFailure(TFileSubject::Disc, name, cause);
}

// Separates a record that could not be read from one that was read but not decoded. The remaining
// problems end in TitleChanged, which asks the user to start the program again.
TUserError TitleFailure(const TRecordReadError &cause)
{
    const QString fileName = QString::fromStdString(cause.Path.string());
    if (cause.Problem == TRecordReadError::Unreadable)
        return {TMessage::TitleUnreadable, {fileName}, cause.what()};
    if (cause.Problem == TRecordReadError::Undecodable)
        return {TMessage::CatalogBroken, {fileName}, cause.what()};
    return {TMessage::TitleChanged, {fileName}, cause.what()};
}

QString UserText(const std::exception &error)
{
    if (const auto *user = dynamic_cast<const TUserError *>(&error))
        return user->Text;
    // An exception not prepared for the user gets a general sentence; its own what() is not lost,
    // since TechnicalReason returns it.
    return MessageText(TMessage::UnexpectedError);
}

QString TechnicalReason(const std::exception &error)
{
    // Reason is used rather than what(), which would repeat the user's text in front of it.
    if (const auto *user = dynamic_cast<const TUserError *>(&error))
        return user->Reason;
    return QString::fromUtf8(error.what());
}
