#include "platform/Messages.h"

#include "platform/PictureDecoder.h"

#include <QLocale>

#include <algorithm>
#include <iterator>

namespace {

struct TMessageText {
    TMessage Message;
    const char *Text;  // UTF-8
};

const TMessageText MessageTexts[] = {
    {TMessage::CatalogMissing,
     "カタログファイル「%1」が見つかりません。ディスクのいちばん上のフォルダから起動してください。"},
    {TMessage::CatalogNotRegular, "カタログファイル「%1」はふつうのファイルではなく%2なので、読み込めません。"},
    {TMessage::CatalogUnreadable,
     "カタログファイル「%1」を読み込めません。ディスクが傷ついているか、ファイルが壊れています。"},
    {TMessage::TitleUnreadable,
     "このタイトルの情報をカタログファイル「%1」から読み込めません。ディスクが取り出されたか、"
     "傷ついている可能性があります。"},
    {TMessage::TitleChanged,
     "このタイトルの情報をカタログファイル「%1」から読み込めません。起動した後でカタログファイルが"
     "書き換えられたか、短くなっています。もう一度起動してください。"},
    {TMessage::PictureNotRegular, "画像ファイル「%1」はふつうのファイルではなく%2なので、表示できません。"},
    {TMessage::PictureUnreadable, "画像ファイル「%1」を読み込めないため、表示できません。"},
    {TMessage::PictureUndecodable, "画像ファイル「%1」は壊れているか形式が違うため、表示できません。"},
    {TMessage::PictureTooLarge, "画像ファイル「%1」の画像は %2 × %3 ピクセルと大きすぎるため、表示できません "
                                "(表示できるのは %4 ピクセルまでです)。"},
    {TMessage::MediaMissing, "再生するファイル「%1」が見つかりません。"},
    {TMessage::MediaOutsideFolder, "再生するファイル「%1」は avi フォルダの外にあるため、再生できません。"},
    {TMessage::MediaNotRegular, "再生するファイル「%1」はふつうのファイルではなく%2なので、再生できません。"},
    {TMessage::MediaUnreadable, "再生するファイル「%1」を読み込めないため、再生できません。"},
    {TMessage::MediaNotPlayable, "再生するファイル「%1」は再生できない形式か、壊れています。"},
    {TMessage::MediaTooLarge, "再生するファイル「%1」の映像は %2 × %3 ピクセルと大きすぎるため、再生できません "
                              "(表示できるのは %4 ピクセルまでです)。"},
    {TMessage::PlayerCannotStart, "映像を再生する準備ができませんでした。"},
    {TMessage::SoundOff, "音を出せる装置が見つからないため、音なしで再生します。"},
    {TMessage::KeywordWithoutCp932, "キーワードの「%1」はディスクの文字にない文字なので、検索できません。"},
    {TMessage::RecentDiscGone, "ディスク「%1」が見つからないため、最近使ったディスクの一覧から外しました。"},
    {TMessage::UnexpectedError, "思いがけないエラーが起きました。"},
};

QString Number(int64_t value)
{
    return QLocale(QLocale::C).toString(static_cast<qlonglong>(value));
}

}  // namespace

QString MessageText(TMessage message, const QStringList &arguments)
{
    const auto entry = std::find_if(std::begin(MessageTexts), std::end(MessageTexts),
                                    [message](const TMessageText &m) { return m.Message == message; });
    QString text = QString::fromUtf8(entry->Text);
    // Arguments beyond the text's own are left out.
    for (qsizetype i = 0; i < arguments.size() && text.contains(QLatin1Char('%') + QString::number(i + 1)); ++i)
        text = text.arg(arguments[i]);
    return text;
}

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

TUserError::TUserError(const QString &text, const QString &reason)
    : std::runtime_error((reason.isEmpty() ? text : text + QLatin1Char('\n') + reason).toStdString()), Text(text),
      Reason(reason)
{
}

TUserError::TUserError(TMessage message, const QStringList &arguments, const std::string &reason)
    : TUserError(MessageText(message, arguments), QString::fromStdString(reason))
{
}

TUserError PictureFailure(const QString &discName, const std::exception &cause)
{
    if (const auto *file = dynamic_cast<const TFileError *>(&cause)) {
        if (file->Problem == TFileError::NotRegular)
            return {TMessage::PictureNotRegular, {discName, FileKindText(file->Kind)}, cause.what()};
        return {TMessage::PictureUnreadable, {discName}, cause.what()};
    }
    if (const auto *picture = dynamic_cast<const TPictureError *>(&cause)) {
        if (picture->Problem == TPictureError::TooLarge)
            return {TMessage::PictureTooLarge,
                    {discName, Number(picture->Width), Number(picture->Height), Number(MaxPicturePixels)},
                    cause.what()};
    }
    return {TMessage::PictureUndecodable, {discName}, cause.what()};
}

TUserError CatalogFailure(const QString &fileName, const std::exception &cause)
{
    if (const auto *file = dynamic_cast<const TFileError *>(&cause)) {
        if (file->Problem == TFileError::Missing)
            return {TMessage::CatalogMissing, {fileName}, cause.what()};
        if (file->Problem == TFileError::NotRegular)
            return {TMessage::CatalogNotRegular, {fileName, FileKindText(file->Kind)}, cause.what()};
    }
    return {TMessage::CatalogUnreadable, {fileName}, cause.what()};
}

TUserError TitleFailure(const TRecordReadError &cause)
{
    const QString fileName = QString::fromStdString(cause.Path.string());
    if (cause.Problem == TRecordReadError::Unreadable)
        return {TMessage::TitleUnreadable, {fileName}, cause.what()};
    return {TMessage::TitleChanged, {fileName}, cause.what()};
}

QString ReportText(const std::exception &error)
{
    if (const auto *user = dynamic_cast<const TUserError *>(&error))
        return user->Reason.isEmpty() ? user->Text : user->Text + QLatin1Char('\n') + user->Reason;
    return MessageText(TMessage::UnexpectedError) + QLatin1Char('\n') + QString::fromUtf8(error.what());
}
