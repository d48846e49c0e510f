#pragma once
// The one conversion of disc text into Qt strings.

#include <QString>

#include <optional>
#include <string>

QString Cp932ToQString(const std::string &bytes);
QString Cp1252ToQString(const std::string &bytes);
// Empty when a character has no CP932 form.
std::optional<std::string> QStringToCp932(const QString &text);
