// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Drives the program's main window as a user does: toolbar buttons, the
// search page's controls, rows of the list, labels and play tags, each click
// delivered through the application so that exceptions reach the error report.

#include "tests/support/WaitUntil.h"

#include <QString>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

class QWidget;
class TCreditForm;
class TMainForm;
class TMainFormProbe;
class TMediaPanel;
class TPlayButton;
class TProgramWindows;

// GoogleTest shows messages as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// What the error report showed, instead of its message box. A modal window
// that opens anyway (it would wait for a user forever) is closed and noted.
class TErrorLog {
public:
    TErrorLog();
    ~TErrorLog();

    const std::vector<QString> &Messages() const { return messages_; }
    // The messages reported since the last call.
    std::vector<QString> TakeNew();
    const std::vector<QString> &StrayModalWindows() const { return strayModals_; }

private:
    std::vector<QString> messages_;
    size_t taken_ = 0;
    std::vector<QString> strayModals_;
    QTimer watchdog_;
};

// Opens the disc (a folder or a disc image), loads its catalog and creates
// the main and version windows as the program does at start.
class TProgram {
public:
    explicit TProgram(const std::filesystem::path &disc);
    ~TProgram();

    TMainForm &Form() const;
    TMainFormProbe Probe() const;

    void Click(QWidget *widget) const;
    // Toolbar buttons.
    void PrevPage() const;
    void NextPage() const;
    // The search page with this keyword and every other control untouched,
    // then its 検索 button. True when the list page shows afterwards.
    bool Search(const QString &keyword) const;
    // On the list page: points at the title's row and clicks it. True when
    // the detail page shows the title afterwards.
    bool Select(int titleIndex) const;
    // Catalog indices of the list page's rows, in order.
    std::vector<int> ListedTitles() const;
    // The detail page's labels.
    void PrevTitle() const;
    void NextTitle() const;
    void BackToList() const;
    int ShownTitle() const;
    TMediaPanel &Media() const;
    TPlayButton &PlayButton(int k) const;
    int DownButtons() const;

private:
    std::unique_ptr<TProgramWindows> windows_;
};
