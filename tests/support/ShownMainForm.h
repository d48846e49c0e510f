// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The fixture of tests that drive the whole window: the main window over a
// disc the test writes first, shown and active before each test.

#include "shell/MainFormUnit.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageDisc.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

class TShownMainFormTest : public ::testing::Test {
protected:
    // `write` puts the catalog and the files on the disc before the window
    // opens it.
    explicit TShownMainFormTest(void (*write)(const TPageDisc &)) : written_((write(disc), true)) {}

    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static void Click(QWidget *widget, QPoint at = QPoint())
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    TPageDisc disc;

private:
    bool written_;

protected:
    TMainForm form{Softs, disc.Opened()};
    const TMainFormProbe probe{form};
};
