// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/KanaForms.h"

namespace {

// Unvoiced full-width katakana and their half-width forms, position by position.
const QString FullKatakana = QStringLiteral(u"ァアィイゥウェエォオカキクケコサシスセソタチッツテトナニヌネノハヒフヘホ"
                                            u"マミムメモャヤュユョヨラリルレロワヲンー・「」、。");
const QString HalfKatakana = QStringLiteral(u"ｧｱｨｲｩｳｪｴｫｵｶｷｸｹｺｻｼｽｾｿﾀﾁｯﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎ"
                                            u"ﾏﾐﾑﾒﾓｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝｰ･｢｣､｡");

}  // namespace

// Hiragana lies 0x60 below katakana in Unicode, so ア (U+30A2) becomes あ (U+3042). The range ends
// at ヶ (U+30F6), and characters outside it, Latin letters and kanji among them, pass through
// unchanged.
QString ToHiragana(const QString &katakana)
{
    QString hiragana = katakana;
    for (QChar &c : hiragana)
        if (c.unicode() >= 0x30A1 && c.unicode() <= 0x30F6)
            c = QChar(c.unicode() - 0x60);
    return hiragana;
}

QString ToHalfWidth(const QString &katakana)
{
    Q_ASSERT(FullKatakana.size() == HalfKatakana.size());
    // Decomposed, a voiced syllable is its unvoiced one and a combining mark.
    const QString decomposed = katakana.normalized(QString::NormalizationForm_D);
    QString half;
    for (const QChar c : decomposed) {
        // ガ arrives here as カ and U+3099 and leaves as ｶ and U+FF9E, so the result can be longer
        // than the input. A character in neither the table nor the branches below is appended in
        // its decomposed form.
        const qsizetype at = FullKatakana.indexOf(c);
        if (at >= 0)
            half += HalfKatakana[at];
        else if (c.unicode() == 0x3099)
            half += QChar(0xFF9E);
        else if (c.unicode() == 0x309A)
            half += QChar(0xFF9F);
        else if (c.unicode() == 0x3000)
            half += QLatin1Char(' ');
        else
            half += c;
    }
    return half;
}

QString ToFullWidth(const QString &ascii)
{
    QString full = ascii;
    for (QChar &c : full) {
        // The offset below turns A (0x41) into U+FF21. A space would land on U+FF00, which is no
        // space, so it has its own case.
        if (c == QLatin1Char(' '))
            c = QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            c = QChar(c.unicode() + 0xFEE0);
    }
    return full;
}
