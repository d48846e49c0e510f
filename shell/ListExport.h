// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 「検索結果を書き出す…」 of the File menu: the working list, in its order,
// as CSV (catalog/CsvExport.h) in a file the user names. The file is
// written through QSaveFile: one cancelled or failed leaves no partial file
// and an existing file as it was, and the user is told why.

#include "catalog/SoftList.h"

#include <QString>

class QWidget;

enum class TExportEnd { Written, Cancelled };

// Writes the list to path, with a progress dialog (shown after half a
// second, window-modal) whose button or Escape cancels. A failure throws a
// TUserError saying why in the user's words: no permission, no space, or
// the write failed; a title whose record cannot be read again as the
// catalog's failure.
TExportEnd WriteListCsv(QWidget *window, const QString &path, const TSofts &catalog, const TSoftList &list);

// Asks where in Qt's save dialog (「検索結果を書き出す」), then writes there
// and tells of a cancel.
void ExportList(QWidget *window, const TSofts &catalog, const TSoftList &list);
