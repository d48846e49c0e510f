// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/ProgramWindows.h"

#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"

#include <utility>

TProgramWindows::TProgramWindows(TSofts &softs, const std::shared_ptr<const TDisc> &disc)
{
    MainForm = new TMainForm(softs, disc);
    CreditForm = new TCreditForm(MainForm);
    MainForm->SetVersionWindow(CreditForm);
    MainForm->show();
    // Keys go to it at once, also when it follows the open dialog.
    MainForm->activateWindow();
}

TProgramWindows::~TProgramWindows()
{
    delete CreditForm;
    CreditForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}
