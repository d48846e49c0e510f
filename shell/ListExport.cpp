// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ListExport.h"

#include "catalog/CsvExport.h"
#include "platform/Messages.h"
#include "shell/ProgressDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <string>

namespace {

// Titles written between two looks at the progress dialog.
constexpr int TitlesPerStep = 64;
// The text leaves in pieces of about this size.
constexpr size_t WritePiece = size_t{1} << 20;

// Why the file could not be written, in the user's words.
[[noreturn]] void ThrowFailure(const QString &path, const QFileDevice &file)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    TMessage message = TMessage::ExportFailed;
    if (file.error() == QFileDevice::ResourceError)
        message = TMessage::ExportNoSpace;
    else if ((folder.isDir() && !folder.isWritable()) || (QFileInfo::exists(path) && !QFileInfo(path).isWritable()))
        message = TMessage::ExportNoPermission;
    throw TUserError(message, {QDir::toNativeSeparators(path)},
                     "cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

void Write(QSaveFile &file, const QString &path, std::string &text)
{
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        ThrowFailure(path, file);
    text.clear();
}

}  // namespace

TExportEnd WriteListCsv(QWidget *window, const QString &path, const TSofts &catalog, const TSoftList &list)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ThrowFailure(path, file);
    const std::span<const int32_t> titles = list.Indices();
    const int count = static_cast<int>(titles.size());
    TProgressDialog progress(window, QStringLiteral("検索結果を書き出す"),
                             QStringLiteral("検索結果を書き出しています…"), count);
    std::string text = CsvHead();
    for (int i = 0; i < count; ++i) {
        if (i % TitlesPerStep == 0) {
            progress.setValue(i);
            if (progress.wasCanceled()) {
                file.cancelWriting();
                return TExportEnd::Cancelled;
            }
        }
        // A file not committed is dropped as the save file goes.
        TSoft soft;
        try {
            soft = catalog.Items(titles[static_cast<size_t>(i)]);
        } catch (const TRecordReadError &failure) {
            throw TitleFailure(failure);
        }
        AppendCsvRow(text, titles[static_cast<size_t>(i)], soft);
        if (text.size() >= WritePiece)
            Write(file, path, text);
    }
    Write(file, path, text);
    progress.setValue(count);
    if (progress.wasCanceled()) {
        file.cancelWriting();
        return TExportEnd::Cancelled;
    }
    if (!file.commit())
        ThrowFailure(path, file);
    return TExportEnd::Written;
}

void ExportList(QWidget *window, const TSofts &catalog, const TSoftList &list)
{
    const QString path = QFileDialog::getSaveFileName(window, QStringLiteral("検索結果を書き出す"),
                                                      QDir::home().filePath(QStringLiteral("検索結果.csv")),
                                                      QStringLiteral("CSV ファイル (*.csv);;すべてのファイル (*)"));
    // Keys go back to the window the dialog came from, also where no window
    // manager hands them back: the list's row is what readers hear next.
    window->activateWindow();
    if (path.isEmpty())
        return;
    if (WriteListCsv(window, path, catalog, list) == TExportEnd::Cancelled) {
        QMessageBox::information(window, QApplication::applicationDisplayName(),
                                 MessageText(TMessage::ExportCancelled, {QDir::toNativeSeparators(path)}));
        window->activateWindow();
    }
}
