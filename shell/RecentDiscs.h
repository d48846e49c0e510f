// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The discs opened last, kept in the user's settings (QSettings of
// organisation and application "sorvanto": ~/.config/sorvanto/sorvanto.conf
// on Linux), never on a disc.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <filesystem>

class TRecentDiscs {
public:
    // At most this many discs are kept.
    static constexpr int Limit = 8;

    TRecentDiscs();

    // Each disc by its absolute path, newest first.
    QStringList Items() const;
    // Puts the disc at the top, taking it out of where it was; the oldest
    // beyond the limit drop out.
    void Add(const std::filesystem::path &disc);
    void Remove(const QString &disc);

private:
    QSettings settings_;
};

// True when the disc's folder or image is no longer there.
bool IsGone(const QString &disc);

// When the disc has gone, takes it out of the recent discs, tells the user
// and returns true.
bool DropGoneDisc(const QString &disc);
