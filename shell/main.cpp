// Sorvanto大百科: started from the root folder of a disc, which holds
// DBFile, bmp/ and avi/. The program takes no arguments.

#include "pages/PageAccessibility.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "shell/CatalogLoading.h"
#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"
#include "toolkit/DMUnit.h"

#include <clocale>

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    RegisterFontSubstitutions();
    InstallAccessibility();
    // libmpv parses numbers with the C locale's decimal point.
    std::setlocale(LC_NUMERIC, "C");

    if (!LoadCatalogFile("DBFile"))
        return 1;  // no window

    DM = new TDM;
    MainForm = new TMainForm;
    CreditForm = new TCreditForm(MainForm);
    MainForm->show();

    const int status = application.exec();

    delete CreditForm;
    delete MainForm;
    delete DM;
    return status;
}
