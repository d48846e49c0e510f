// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one conversion of disc text into Qt strings.

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

QString Cp932ToQString(const std::string &bytes);
// Each text of a table (the genres, the platforms), in order.
template <typename Texts>
QStringList Cp932ToQStrings(const Texts &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << Cp932ToQString(text);
    return list;
}
QString Cp1252ToQString(const std::string &bytes);
// Empty when a character has no CP932 form.
std::optional<std::string> QStringToCp932(const QString &text);
