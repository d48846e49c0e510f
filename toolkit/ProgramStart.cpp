// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ProgramStart.h"

#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "toolkit/DMUnit.h"
#include "toolkit/FocusCues.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

TProgramStart::TProgramStart(int &argc, char **argv, TScreen screen)
{
    if (screen == TScreen::Offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<TApplication>(argc, argv);
    // The program speaks Japanese whatever the user's locale; without the
    // translations installed, Qt's texts stay English.
    qtTexts_ = std::make_unique<QTranslator>();
    if (qtTexts_->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtTexts_.get());
    RegisterFontSubstitutions();
    UseWindowFontForTheToolkitsParts();
    InstallFocusCues();
    std::setlocale(LC_NUMERIC, "C");  // NOLINT(concurrency-mt-unsafe): no other thread runs yet
}

TProgramStart::~TProgramStart()
{
    // The global is cleared only while it still points at this object's module, so it does not
    // dangle once the members are destroyed.
    if (DM == dataModule_.get())
        DM = nullptr;
}

void TProgramStart::CreateDataModule()
{
    dataModule_ = std::make_unique<TDM>();
    DM = dataModule_.get();
}

int TProgramStart::Exec()
{
    // An end asked for while the windows were being made (a failed reading
    // of the catalog) holds: with no box left to show, the loop need not
    // run at all.
    if (const auto status = EndedProgramStatus(); status && !HasPendingReports())
        return *status;
    return application_->exec();
}
