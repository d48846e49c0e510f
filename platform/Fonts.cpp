// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QToolTip>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>

namespace {

const QString JapaneseFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString JapaneseStandIn = QStringLiteral("IPAPGothic");
const QString SerifFace = QStringLiteral("Times New Roman");
const QString SerifStandIn = QStringLiteral("Liberation Serif");

// Whether fontconfig's best match for the family is that family itself,
// under any of the names it carries (fontconfig gives a family's names in
// every language it has, the user's first): a family is installed whatever
// name the locale shows it by.
bool FamilyInstalled(const QString &family)
{
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(""));
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = false;
    FcChar8 *matched = nullptr;
    for (int index = 0; match && !found && FcPatternGetString(match, FC_FAMILY, index, &matched) == FcResultMatch;
         ++index)
        found = family.compare(QString::fromUtf8(reinterpret_cast<const char *>(matched)), Qt::CaseInsensitive) == 0;
    if (match)
        FcPatternDestroy(match);
    return found;
}

}  // namespace

int PointsToPixels(int points)
{
    // 9 points give exactly 12 pixels; 10 points give 13.33, rounded to 13.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void SetFontSize(QFont &font, int points)
{
    font.setPixelSize(PointsToPixels(points));
}

void SetCanvasFontSize(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    SetFontSize(font, points);
    canvas.setFont(font);
}

QFont WindowFont()
{
    QFont font(JapaneseFace);
    SetFontSize(font, 9);
    return font;
}

void RegisterFontSubstitutions()
{
    QFont::insertSubstitution(JapaneseFace, JapaneseStandIn);
    QFont::insertSubstitution(SerifFace, SerifStandIn);

    // Without the stand-in every Japanese text falls back to whatever face
    // fontconfig offers, with other metrics: say so once, where it shows.
    static bool warned = false;
    if (!warned && !FamilyInstalled(JapaneseStandIn)) {
        warned = true;
        std::fprintf(stderr,
                     "warning: the font \"%s\" is not installed; Japanese text is drawn with \"%s\" "
                     "instead (install the package fonts-ipafont-gothic)\n",
                     qPrintable(JapaneseStandIn), qPrintable(QFontInfo(WindowFont()).family()));
    }
}

void UseWindowFontForTheToolkitsParts()
{
    // The platform's default face can be a fixed-pitch one (in a Japanese
    // locale fontconfig offers the fixed-pitch IPAGothic first): menus,
    // tooltips and dialogs take the pages' face and size. A window of the
    // program that sets its own font keeps it.
    const QFont font = WindowFont();
    for (const char *part : {"QMenu", "QMenuBar", "QDialog"})
        QApplication::setFont(font, part);
    QToolTip::setFont(font);
}
