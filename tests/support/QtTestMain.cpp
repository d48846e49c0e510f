#include "platform/ErrorReport.h"
#include "platform/Fonts.h"

#include <gtest/gtest.h>

// GUI tests run without a display: the offscreen platform unless one is chosen.
// The application is the program's own, so exceptions from event handlers
// reach the error report as they do in the program.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
