// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open dialog: a disc folder or a disc image chosen in Qt's file dialog,
// or one of the recent discs listed beside it.

#include <QDialog>

#include <filesystem>
#include <optional>

class QFileDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QWidget;

class TOpenDiscDialog : public QDialog {
public:
    explicit TOpenDiscDialog(QWidget *parent = nullptr);

    // The disc chosen, once the dialog has been accepted.
    const std::filesystem::path &ChosenDisc() const { return chosen_; }

    // The recent discs' label and list, hidden while there are none.
    QWidget *RecentPanel = nullptr;
    QLabel *RecentLabel = nullptr;
    // The recent discs, newest first; one that has gone is greyed, and
    // choosing it takes it out of the list with a message.
    QListWidget *RecentList = nullptr;
    // Qt's own file dialog, part of this one: opening a folder that holds a
    // disc, a disc image or the catalog file itself chooses that disc; any
    // other folder opens to show what it holds.
    QFileDialog *FileDialog = nullptr;

protected:
    // The focus starts on the recent list, where Enter opens the newest
    // disc; the file dialog is a Tab away.
    void showEvent(QShowEvent *event) override;
    // Enter belongs to the part that has the focus: the recent list or the
    // file dialog, each of which acts on it on its own.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FillRecentList();
    void RecentDiscActivated(QListWidgetItem *item);
    void Choose(const std::filesystem::path &disc);

    std::filesystem::path chosen_;
};

// Asks the user for a disc in the open dialog over parent (none: a window
// of its own), which is the active window again afterwards; nothing when
// cancelled.
std::optional<std::filesystem::path> ChooseDisc(QWidget *parent);
