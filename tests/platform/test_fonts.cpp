// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The sizes the program uses, at 96 pixels per inch whatever the screen says.
TEST(Fonts, PointsBecomePixelsAtNinetySixPerInch)
{
    // A point is 1/72 inch, so pixels are points times 96/72, rounded to the nearest: 8 points
    // give 10.67 and so 11, 10 give 13.33 and so 13.
    const std::pair<int, int> sizes[] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {16, 21}};
    for (const auto &[points, pixels] : sizes) {
        EXPECT_EQ(PointsToPixels(points), pixels) << points;
        QFont font;
        SetFontSize(font, points);
        EXPECT_EQ(font.pixelSize(), pixels) << points;
        // QFontInfo describes the font the system really matched, where QFont only repeats the
        // request.
        EXPECT_EQ(QFontInfo(font).pixelSize(), pixels) << points;
    }
}

TEST(Fonts, WindowFontIsTheJapaneseFaceAtNinePoints)
{
    const QFont font = WindowFont();
    EXPECT_EQ(font.family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.pixelSize(), 12);
    // The requested family and the matched one differ, so this holds only where IPAPGothic is
    // installed and substituted.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPGothic"));
}

TEST(Fonts, SerifFaceStandsInForTimesNewRoman)
{
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
}

// Run by the test below in a process of its own: the faces the window and
// Qt's parts resolve to, in the locale and font set-up it was started in.
TEST(Fonts, DISABLED_PrintResolvedFaces)
{
    QMenu menu;
    QMessageBox box;
    // As they are when shown.
    menu.ensurePolished();
    box.ensurePolished();
    for (const QFont &font : {WindowFont(), menu.font(), box.font(), QToolTip::font()})
        std::printf("%s %d\n", qPrintable(QFontInfo(font).family()), QFontInfo(font).pixelSize());
}

struct TFaceRun {
    QString Faces;  // as printed above
    QString Errors;
};

// This test program started anew with the environment's changes.
TFaceRun RunWith(const std::vector<std::pair<QString, QString>> &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_CTYPE"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                        QStringLiteral("--gtest_filter=*PrintResolvedFaces")});
    EXPECT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n');
    QStringList faces;
    for (const QString &line : lines)
        if (!line.startsWith(u'[') && !line.startsWith(u"Note:") && !line.isEmpty())
            faces << line;
    return {faces.join(u'\n'), QString::fromUtf8(run.readAllStandardError())};
}

// In a Japanese locale fontconfig names the face in Japanese: it is found
// all the same, and the window, the menus, the message boxes and the
// tooltips all use it at 9 points (never the fixed-pitch IPAGothic the
// locale prefers by default).
TEST(Fonts, AJapaneseLocaleFindsTheFaceUnderItsJapaneseName)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("ja_JP"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                     locales.filePath(QStringLiteral("ja_JP.UTF-8"))});
    ASSERT_TRUE(localedef.waitForFinished(60000));
    ASSERT_TRUE(QDir(locales.filePath(QStringLiteral("ja_JP.UTF-8"))).exists())
        << localedef.readAllStandardError().data();

    const TFaceRun run =
        RunWith({{QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8")}, {QStringLiteral("LOCPATH"), locales.path()}});
    const QString japaneseName = QStringLiteral("IPA Pゴシック 12");
    EXPECT_EQ(run.Faces, QStringList(4, japaneseName).join(u'\n'));
    EXPECT_FALSE(run.Errors.contains(QStringLiteral("warning: the font"))) << run.Errors.toStdString();
}

// With no such face fontconfig offers another one: the start says so.
TEST(Fonts, AMissingFaceIsToldOnce)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QFile file(config.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "<dir>/usr/share/fonts/truetype/dejavu</dir>\n<cachedir>"
               + config.path().toUtf8() + "/cache</cachedir>\n</fontconfig>\n");
    file.close();

    const TFaceRun run = RunWith({{QStringLiteral("FONTCONFIG_FILE"), file.fileName()}});
    EXPECT_EQ(run.Errors.count(QStringLiteral("warning: the font \"IPAPGothic\" is not installed")), 1)
        << run.Errors.toStdString();
    EXPECT_FALSE(run.Faces.contains(QStringLiteral("IPA")));
}

}  // namespace
