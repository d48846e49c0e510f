// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "toolkit/PlayButtonUnit.h"

#include <QEnterEvent>
#include <QGuiApplication>

namespace {

// The click the platform runs after a press and release, callable here.
class TClickableButton : public TPlayButton {
public:
    using TPlayButton::Click;
    using TPlayButton::TPlayButton;
};

class PlayButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new TClickableButton(&host);
        button->SetImageList(&DM->ImagePlay);
        button->move(30, 10);
        host.ShowActive();
    }

    void TearDown() override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    // What the host shows where the button lies: the tag over white.
    QImage Shown() { return Grab(&host, button->geometry()); }

    QImage Tag(int index)
    {
        return Drawn(QSize(60, 20), [&](QPainter &canvas) { DM->ImagePlay.Draw(canvas, 0, 0, index); });
    }

    THostWindow host;
    TClickableButton *button = nullptr;
};

TEST_F(PlayButtonTest, ClickRaisesWithTheOldStateThenToggles)
{
    EXPECT_EQ(button->size(), QSize(60, 20));
    std::vector<bool> seen;
    button->OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, button);
        seen.push_back(button->Down());
    };
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_TRUE(button->Down());
    EXPECT_EQ(Shown(), Tag(2));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// The media panel's open can fail inside the handler: the exception goes on
// to the error report and the button stays as it was. (Called directly: an
// exception unwinding through Qt's own event delivery leaks Qt's locals.)
TEST_F(PlayButtonTest, AHandlerThatThrowsLeavesDownAsItWas)
{
    button->OnClick = [](QObject *) { throw std::runtime_error("cannot open avi/x.avi"); };
    EXPECT_THROW(button->Click(), std::runtime_error);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(Shown(), Tag(0));
}

TEST_F(PlayButtonTest, ShowsBasePlusHoverPlusTwiceDown)
{
    struct Look {
        bool hover;
        bool down;
        int offset;
    };
    for (const int base : {0, 4, 8}) {
        button->ImageBase = base;
        for (const Look look :
             {Look{false, false, 0}, Look{true, false, 1}, Look{false, true, 2}, Look{true, true, 3}}) {
            SCOPED_TRACE(testing::Message() << "base " << base << " hover " << look.hover << " down " << look.down);
            button->SetHover(look.hover);
            button->SetDown(look.down);
            EXPECT_EQ(Shown(), Tag(base + look.offset));
            EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, look.hover);
        }
    }
}

}  // namespace
