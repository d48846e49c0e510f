// Sorvanto大百科: started from the root folder of a disc, which holds
// DBFile, bmp/ and avi/. The program takes no arguments.

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"
#include "toolkit/DMUnit.h"

#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    RegisterFontSubstitutions();
    // libmpv parses numbers with the C locale's decimal point.
    std::setlocale(LC_NUMERIC, "C");

    try {
        Softs.LoadFromFile("DBFile");
    } catch (const std::exception &error) {
        // The reason also goes to the terminal the program may run from.
        std::fprintf(stderr, "sorvanto: %s\n", error.what());
        QMessageBox::critical(nullptr, QStringLiteral("Sorvanto大百科"), QString::fromUtf8(error.what()));
        return 1;
    }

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
