// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorReport.h"
#include "toolkit/FocusCues.h"
#include "toolkit/ProgramStart.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An error report that a test did not ask for fails that test, instead of
// opening a modal message box that nobody closes. Tests that expect reports
// install their own sink after this one. Every test starts as the program
// does, with the keyboard not yet in use (no focus marks).
class TUnexpectedErrorReports : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        SetErrorReportSink(
            [](const QString &message) { ADD_FAILURE() << "unexpected error report: " << message.toStdString(); });
        ShowFocusCues(false);
    }
};

}  // namespace

// GUI tests run without a display: the offscreen platform unless one is chosen.
// The start is the program's own, so exceptions from event handlers reach the
// error report as they do in the program. The image lists are drawn once for
// the whole test program, as at start. Settings go to a folder of the test
// program's own.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TUnexpectedErrorReports);
    TProgramStart start(argc, argv, TScreen::Offscreen);
    start.CreateDataModule();
    // The user's own settings (the recent discs) are never read or written.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
