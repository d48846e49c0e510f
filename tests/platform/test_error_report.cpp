#include "platform/ErrorReport.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A widget whose click handler fails the way a platform call can.
class TFailingWidget : public QWidget {
public:
    std::function<void()> Fail;
    int Clicks = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        ++Clicks;
        Fail();
    }
};

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorReportSink([this](const QString &message) { reports.append(message); });
    }
    void TearDown() override { SetErrorReportSink({}); }

    QStringList reports;
};

TEST_F(ErrorReportTest, ExceptionFromAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    TFailingWidget widget;
    widget.Fail = [] { throw std::runtime_error("Picture bmp/T001.BMP cannot be decoded: bad header"); };
    widget.resize(40, 40);
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{QStringLiteral("Picture bmp/T001.BMP cannot be decoded: bad header")});

    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(widget.Clicks, 2);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(ErrorReportTest, PostedEventsAndUnknownExceptionsAreReportedToo)
{
    TFailingWidget widget;
    widget.Fail = [] { throw 42; };
    const QPointF at(5, 5);
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports.front().isEmpty());
}

TEST_F(ErrorReportTest, MessagesKeepTheirJapaneseText)
{
    TFailingWidget widget;
    widget.Fail = [] { throw std::runtime_error("ファイル bmp/表紙.JPG を開けません"); };
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{QStringLiteral("ファイル bmp/表紙.JPG を開けません")});
}

}  // namespace
