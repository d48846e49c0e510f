// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RecentDiscs.h"

#include "platform/ErrorReport.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Keeps the recent discs as one string list under a single settings key. Each change reads the
// list through Items(), edits that copy and writes the whole of it back, so no list is cached and
// short-lived TRecentDiscs objects see one another's changes.
const QString RecentDiscsKey = QStringLiteral("RecentDiscs");

// One spelling per disc, so that the same disc is never listed twice.
QString DiscPath(const std::filesystem::path &disc)
{
    return QDir::cleanPath(QFileInfo(QString::fromStdString(disc.string())).absoluteFilePath());
}

}  // namespace

TRecentDiscs::TRecentDiscs() : settings_(QStringLiteral("sorvanto"), QStringLiteral("sorvanto")) {}

QStringList TRecentDiscs::Items() const
{
    QStringList discs = settings_.value(RecentDiscsKey).toStringList();
    // Blanks and repeats go before the cut, so they never use up one of the Limit places.
    discs.removeAll(QString());
    discs.removeDuplicates();
    return discs.mid(0, Limit);
}

void TRecentDiscs::Add(const std::filesystem::path &disc)
{
    const QString path = DiscPath(disc);
    QStringList discs = Items();
    // With A, B, C stored, adding C gives C, A, B.
    discs.removeAll(path);
    discs.prepend(path);
    settings_.setValue(RecentDiscsKey, discs.mid(0, Limit));
}

void TRecentDiscs::Remove(const QString &disc)
{
    QStringList discs = Items();
    // Matches the exact text, so disc must be spelled as Items() returned it.
    discs.removeAll(disc);
    settings_.setValue(RecentDiscsKey, discs);
}

bool IsGone(const QString &disc)
{
    return !QFileInfo::exists(disc);
}

bool DropGoneDisc(const QString &disc)
{
    if (!IsGone(disc))
        return false;
    TRecentDiscs().Remove(disc);
    ReportError(MessageText(TMessage::RecentDiscGone, {disc}));
    return true;
}
