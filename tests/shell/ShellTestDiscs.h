// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Discs for the tests of opening a disc: catalogs written as DBFile in
// folders of their own, the recent discs emptied, and what a folder holds
// to show that nothing was written into it; the open dialog driven once it
// shows.

#include "shell/OpenDiscDialog.h"
#include "shell/RecentDiscs.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// A disc folder `name` below the folder, its catalog holding one title of
// each of the given titles (UTF-8).
inline std::filesystem::path WriteDisc(const TTempFolder &folder, const std::string &name,
                                       const std::vector<std::string> &titles)
{
    std::vector<TRecordFields> records;
    for (const std::string &title : titles) {
        TRecordFields record;
        record.Title = Sjis(title);
        records.push_back(record);
    }
    folder.Write(std::filesystem::path(name) / "DBFile", BuildCatalog(records));
    return folder / name;
}

inline void ForgetRecentDiscs()
{
    TRecentDiscs recent;
    for (const QString &disc : recent.Items())
        recent.Remove(disc);
}

inline QStringList RecentDiscs()
{
    return TRecentDiscs().Items();
}

inline QString PathText(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Every file and folder below root with its size and time of change.
using TFolderSnapshot = std::map<std::string, std::tuple<bool, uintmax_t, std::filesystem::file_time_type>>;

inline TFolderSnapshot Snapshot(const std::filesystem::path &root)
{
    TFolderSnapshot snapshot;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        const bool folder = entry.is_directory();
        snapshot[entry.path().lexically_relative(root).string()] = {folder, folder ? 0 : entry.file_size(),
                                                                    entry.last_write_time()};
    }
    return snapshot;
}

// The file dialog's name box.
inline QLineEdit *FileNameEdit(TOpenDiscDialog &dialog)
{
    return dialog.FileDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// The path typed into the file dialog's name box, then Enter. The keys go
// through the window, as the keyboard's keys come, so that they reach the
// completion list when it shows; each character is one key event, as an
// input method delivers Japanese text.
inline void TypeInFileDialog(TOpenDiscDialog &dialog, const std::filesystem::path &path)
{
    QLineEdit *edit = FileNameEdit(dialog);
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->clear();
    QWindow *window = dialog.windowHandle();
    for (const QChar character : PathText(path))
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QTest::keyClick(window, Qt::Key_Return);
}

// Acts on the open dialog once it has come up as the modal, active window,
// from the event loop of its exec(); fails the test when it has not come up
// within a few seconds.
inline void WhenOpenDiscDialogShows(std::function<void(TOpenDiscDialog &dialog)> act)
{
    auto *poll = new QTimer;
    const QDeadlineTimer deadline(std::chrono::seconds(10));
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act = std::move(act)] {
        auto *dialog = dynamic_cast<TOpenDiscDialog *>(QApplication::activeModalWidget());
        if (dialog && !dialog->isActiveWindow())
            dialog = nullptr;  // not yet where the keys go
        if (!dialog && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "the open dialog did not come up";
            return;
        }
        act(*dialog);
    });
    poll->start(10);
}
