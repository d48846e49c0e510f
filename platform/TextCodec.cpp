// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/TextCodec.h"

#include "catalog/Cp932.h"

// Carries disc text between its byte encodings and Qt strings by way of UTF-8, leaving the code
// page work to the catalog's converters.
QString Cp932ToQString(const std::string &bytes)
{
    return QString::fromStdString(Cp932ToUtf8(bytes));
}

QString Cp1252ToQString(const std::string &bytes)
{
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

std::optional<std::string> QStringToCp932(const QString &text)
{
    return Utf8ToCp932(text.toStdString());
}
