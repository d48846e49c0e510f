// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/TitleReading.h"

#include "platform/Messages.h"

// Reads the title whole, turning a TRecordReadError into the exception TitleFailure makes; other
// exceptions pass unchanged.
TSoft ReadShownTitle(const TSofts &softs, int titleIndex)
{
    try {
        return softs.Items(titleIndex);
    } catch (const TRecordReadError &error) {
        throw TitleFailure(error);
    }
}
