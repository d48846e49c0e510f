// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// How many overrides Qt holds: each restore removes one.
int OverrideDepth()
{
    // Counting takes the overrides away, so the depth is 0 afterwards. Checks of the current
    // cursor have to come before this call, and a test that ends with it leaves nothing for the
    // next.
    int depth = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

TEST(ScreenCursor, NeverMoreThanOneOverride)
{
    SetScreenCursor(Qt::PointingHandCursor);
    SetScreenCursor(Qt::PointingHandCursor);
    SetScreenCursor(Qt::WaitCursor);
    // An ASSERT, since the next line follows the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(OverrideDepth(), 1);
}

TEST(ScreenCursor, ArrowRemovesTheOverride)
{
    SetScreenCursor(Qt::PointingHandCursor);
    SetScreenCursor(Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetScreenCursor(Qt::ArrowCursor);  // already the default: nothing to remove
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // After the needless second arrow, a new shape must still give exactly one override.
    SetScreenCursor(Qt::PointingHandCursor);
    EXPECT_EQ(OverrideDepth(), 1);
}

// No value means that Qt holds no override, which is how the arrow shows.
std::optional<Qt::CursorShape> Shown()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// The busy cursor shows for as long as the outermost scope lives; what was
// asked for meanwhile shows afterwards, on every way out.
TEST(BusyCursor, ShowsWhileBusyAndThenWhatWasAskedFor)
{
    const struct {
        const char *what;
        std::optional<Qt::CursorShape> before;
        // Without a value nothing is asked for while busy; ArrowCursor, by contrast, is a request
        // for the default and ends with no override.
        std::optional<Qt::CursorShape> askedWhileBusy;
        bool throws;
        std::optional<Qt::CursorShape> after;
    } cases[] = {
        {"default before and after", std::nullopt, std::nullopt, false, std::nullopt},
        {"hand before, kept", Qt::PointingHandCursor, std::nullopt, false, Qt::PointingHandCursor},
        {"hand asked while busy", std::nullopt, Qt::PointingHandCursor, false, Qt::PointingHandCursor},
        {"default asked while busy", Qt::PointingHandCursor, Qt::ArrowCursor, false, std::nullopt},
        {"left by an exception", Qt::PointingHandCursor, std::nullopt, true, Qt::PointingHandCursor},
    };
    for (const auto &c : cases) {
        // A case without a cursor before sets the arrow, which clears any override.
        SetScreenCursor(c.before.value_or(Qt::ArrowCursor));
        try {
            // The object needs a name: an unnamed one would be destroyed at the end of its own
            // statement.
            const TBusyCursor busy;
            EXPECT_EQ(Shown(), Qt::WaitCursor) << c.what;
            {
                // The request is made inside the inner scope and has to outlast both: the inner
                // end must neither show it yet nor lose it.
                const TBusyCursor nested;
                if (c.askedWhileBusy)
                    SetScreenCursor(*c.askedWhileBusy);
            }
            EXPECT_EQ(Shown(), Qt::WaitCursor) << c.what << ": the outer scope still lives";
            if (c.throws)
                throw std::runtime_error("failed");
        } catch (const std::runtime_error &) {
        }
        // Reached both after a normal end and after the exception, when busy has been destroyed.
        EXPECT_EQ(Shown(), c.after) << c.what;
        // Also empties Qt's stack for the next case.
        EXPECT_EQ(OverrideDepth(), c.after ? 1 : 0) << c.what;
    }
}

}  // namespace
