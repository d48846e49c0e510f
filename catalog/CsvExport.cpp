// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CsvExport.h"

#include "Cp932.h"
#include "DescriptionText.h"
#include "Formatting.h"
#include "Tables.h"

#include <string_view>

namespace {

// Turns titles into CSV text: CsvHead gives the byte-order mark and the heading row, and
// AppendCsvRow adds one row to the caller's string. Both pass their fields in column order through
// AppendField, which writes commas and quotes. Headings and the fields array in AppendCsvRow match
// by position alone, so a column added, moved or dropped must change in both.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Headings[] = {
    "番号",    "タイトル", "機種",       "ジャンル",     "価格", "発売日",
    "ROM情報", "説明",     "映像・画像", "タイトル画像", "表紙", "背表紙",
};

void AppendField(std::string &csv, std::string_view field, bool first)
{
    // The caller tells where a row starts: csv already holds the byte-order mark or earlier rows
    // by then.
    if (!first)
        csv += ',';
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        csv += field;
        return;
    }
    // Inner quotes are doubled: A "B", C becomes "A ""B"", C".
    csv += '"';
    for (char c : field) {
        if (c == '"')
            csv += '"';
        csv += c;
    }
    csv += '"';
}

// The media list's names, one a line, as the detail sheet's buttons play
// them: its blank lines name no file.
std::string MediaNames(const std::string &mediaFiles)
{
    std::string names;
    for (const std::string &name : MediaFileNames(mediaFiles)) {
        // Two or more names put a line feed in the field, so AppendField quotes it.
        if (!names.empty())
            names += '\n';
        names += Cp932ToUtf8(name);
    }
    return names;
}

}  // namespace

std::string CsvHead()
{
    std::string head(ByteOrderMark);
    bool first = true;
    for (const std::string_view heading : Headings) {
        AppendField(head, heading, first);
        first = false;
    }
    head += "\r\n";
    return head;
}

void AppendCsvRow(std::string &csv, int32_t titleIndex, const TSoft &soft)
{
    const std::string fields[] = {
        std::to_string(titleIndex),
        Cp932ToUtf8(soft.Title),
        Cp932ToUtf8(PlatformName(soft.Platform)),
        Cp932ToUtf8(soft.GenreName),
        Cp932ToUtf8(FormatPriceWithChange(soft, true)),
        Cp932ToUtf8(FormatReleaseDate(soft, true)),
        Cp932ToUtf8(soft.RomInfo),
        ShownDescriptionUtf8(soft.Description),
        MediaNames(soft.MediaFiles),
        Cp932ToUtf8(soft.TitlePictureFile),
        Cp932ToUtf8(soft.CoverFile),
        Cp932ToUtf8(soft.BackCoverFile),
    };
    bool first = true;
    for (const std::string &field : fields) {
        AppendField(csv, field, first);
        first = false;
    }
    csv += "\r\n";
}
