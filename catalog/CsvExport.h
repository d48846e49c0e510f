// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A list of titles as CSV, as the program exports it and the disc tool
// prints it: UTF-8 with a byte-order mark (spreadsheet programs then read
// it as Japanese), one header row, a row per title, RFC 4180 (CR LF line
// ends; a field holding a comma, a quote, CR or LF quoted, its quotes
// doubled). The fields are those the detail and package pages show, as
// they show them, after the title's catalog number.

#include "Soft.h"

#include <cstdint>
#include <string>

// The byte-order mark and the header row.
std::string CsvHead();
// Appends the title's row: catalog number, title, platform, genre, price
// and release date (with their notes), ROM information, the description
// as shown, the media files one per line, the title picture, the front and
// the back cover.
void AppendCsvRow(std::string &csv, int32_t titleIndex, const TSoft &soft);
