// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-wayland-probe DISC OUTDIR: the program's main window on the disc,
// on the Wayland compositor the environment names, for wayland_check.sh. It
// shows the first page, writes what it drew (OUTDIR/first.png, the window as
// Qt grabs it), prints "first" and waits for OUTDIR/first.seen, the
// script's word that the compositor's screenshot shows it. Exits 0 once the
// window has closed.

#include "shell/CatalogLoading.h"
#include "shell/MainFormUnit.h"
#include "toolkit/ProgramStart.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int WaitMilliseconds = 30000;

QString OutDir;

// Writes the first page as drawn, tells so, and waits for the word.
bool ShowFirstPage(QWidget *window)
{
    const QString stem = OutDir + QStringLiteral("/first");
    if (!window->grab().toImage().save(stem + QStringLiteral(".png"))) {
        std::fprintf(stderr, "sorvanto-wayland-probe: cannot write %s.png\n", qPrintable(stem));
        return false;
    }
    std::printf("first\n");
    std::fflush(stdout);
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(stem + QStringLiteral(".seen")); }, WaitMilliseconds)) {
        std::fprintf(stderr, "sorvanto-wayland-probe: no word that the compositor shows the first page\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    TProgramStart start(argc, argv, TScreen::Desktop);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sorvanto-wayland-probe DISC OUTDIR\n");
        return 2;
    }
    if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
        std::fprintf(stderr, "sorvanto-wayland-probe: on the platform %s, not wayland\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    OutDir = QString::fromLocal8Bit(argv[2]);
    TSofts catalog;
    const auto opened = StartLoadingDisc(catalog, std::filesystem::path(argv[1]));
    if (!opened)
        return 1;
    start.CreateDataModule();
    const auto window = std::make_unique<TMainForm>(catalog, opened);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), WaitMilliseconds) || !catalog.WaitForListing())
        return 1;
    QCoreApplication::processEvents();
    if (!ShowFirstPage(window.get()))
        return 1;
    window->close();
    QCoreApplication::processEvents();
    return 0;
}
