// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "platform/ErrorReport.h"
#include "toolkit/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include <stdexcept>

namespace {

// The box with its event functions open to the test, so that they run
// without Qt's event delivery, whose last-resort report would hide an
// exception that escaped them.
class TOpenPaintBox : public TPaintBox {
public:
    using TPaintBox::mousePressEvent;
    using TPaintBox::mouseReleaseEvent;
    using TPaintBox::paintEvent;
    using TPaintBox::TPaintBox;
};

class PaintBoxTest : public ::testing::Test {
protected:
    PaintBoxTest()
    {
        box.setGeometry(10, 10, 60, 40);
        SetErrorReportSink([this](const QString &message) { reported << message; });
    }
    ~PaintBoxTest() override { SetErrorReportSink({}); }

    void Release(QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        box.mousePressEvent(&press);
        box.mouseReleaseEvent(&release);
    }

    THostWindow host;
    TOpenPaintBox box{&host};
    QStringList reported;
};

TEST_F(PaintBoxTest, PaintsThroughItsOwnerWithAWhiteBrush)
{
    QWidget *sender = nullptr;
    QColor brush;
    box.OnPaint = [&](QWidget *from, QPainter &canvas) {
        sender = from;
        brush = canvas.brush().color();
        canvas.fillRect(0, 0, 5, 5, Qt::blue);
    };
    const QImage face = Grab(&box);
    EXPECT_EQ(sender, &box);
    EXPECT_EQ(brush, QColor(Qt::white));
    EXPECT_EQ(Pixel(face, 4, 4), QColor(Qt::blue));
}

TEST_F(PaintBoxTest, ClicksOnlyWhenReleasedOverTheBox)
{
    int clicks = 0;
    box.OnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, &box);
        ++clicks;
    };
    Release(QPointF(59, 39));
    EXPECT_EQ(clicks, 1);
    Release(QPointF(60, 20));
    EXPECT_EQ(clicks, 1);
}

// A handler that fails is reported by the box itself, as an unexpected error
// with its reason: the exception never
// returns into Qt's event delivery, which is built without exception
// support and would skip its cleanup.
TEST_F(PaintBoxTest, AClickHandlerThatThrowsIsReportedByTheBox)
{
    box.OnClick = [](QObject *) { throw std::runtime_error("cannot open bmp/FRONT.JPG"); };
    EXPECT_NO_THROW(Release(QPointF(20, 20)));
    EXPECT_EQ(reported, QStringList{QStringLiteral("思いがけないエラーが起きました。\ncannot open bmp/FRONT.JPG")});
}

TEST_F(PaintBoxTest, APaintHandlerThatThrowsIsReportedByTheBox)
{
    box.OnPaint = [](QWidget *, QPainter &) { throw std::runtime_error("picture bmp/T1.BMP does not decode"); };
    QPaintEvent paint(box.rect());
    EXPECT_NO_THROW(box.paintEvent(&paint));
    EXPECT_EQ(reported,
              QStringList{QStringLiteral("思いがけないエラーが起きました。\npicture bmp/T1.BMP does not decode")});
}

}  // namespace
