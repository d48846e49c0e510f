// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/TitleReading.h"

#include "platform/Messages.h"

TSoft ReadShownTitle(const TSofts &softs, int softNo)
{
    try {
        return softs.Items(softNo);
    } catch (const TRecordReadError &error) {
        throw TitleFailure(error);
    }
}
