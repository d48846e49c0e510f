#include "platform/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// How many overrides Qt holds: each restore removes one.
int OverrideDepth()
{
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
    SetScreenCursor(Qt::PointingHandCursor);
    EXPECT_EQ(OverrideDepth(), 1);
}

}  // namespace
