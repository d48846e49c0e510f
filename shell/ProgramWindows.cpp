#include "shell/ProgramWindows.h"

#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"

TProgramWindows::TProgramWindows(TSofts &softs, const std::filesystem::path &discRoot)
{
    MainForm = new TMainForm(softs, discRoot);
    CreditForm = new TCreditForm(MainForm);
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
