// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The spellings of one name that Japanese titles mix: katakana, hiragana,
// half-width katakana, and ASCII or full-width Latin letters.

#include <QString>

// Katakana as hiragana (the long vowel mark stays).
QString ToHiragana(const QString &katakana);
// Full-width katakana and its punctuation as half-width katakana; voiced
// syllables take the separate voicing marks.
QString ToHalfWidth(const QString &katakana);
// Printable ASCII as its full-width form; a space becomes the ideographic space.
QString ToFullWidth(const QString &ascii);
