// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An RFC 4180 reader for the tests of the CSV export: records end with CR
// LF, a quoted field may hold commas, CR, LF and doubled quotes. Anything
// else (a bare LF ending a record, a quote inside an unquoted field, text
// after a closing quote) fails the parse.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TCsvRecord = std::vector<std::string>;

inline std::optional<std::vector<TCsvRecord>> ParseCsv(std::string_view text)
{
    std::vector<TCsvRecord> records;
    size_t i = 0;
    while (i < text.size()) {
        TCsvRecord record;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size())
                        return std::nullopt;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                    if (text[i] == '"' || text[i] == '\n')
                        return std::nullopt;
                    field += text[i++];
                }
            }
            record.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (text.substr(i, 2) != "\r\n")
                return std::nullopt;
            i += 2;
            break;
        }
        records.push_back(std::move(record));
    }
    return records;
}
