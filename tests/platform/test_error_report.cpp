#include "platform/ErrorReport.h"

#include "platform/Messages.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The tests of the last resort throw through Qt's widget library on purpose;
// it is built without exception support and skips its cleanup on the way,
// which the leak checker would report.
#ifdef __SANITIZE_ADDRESS__
using TQtSkipsItsCleanup = __lsan::ScopedDisabler;
#else
struct TQtSkipsItsCleanup {};
#endif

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

TEST_F(ErrorReportTest, HandlersReportTheirOwnExceptions)
{
    int ran = 0;
    ReportExceptions([&] { ++ran; });
    ReportExceptions(
        [] { throw TUserError(TMessage::MediaMissing, {QStringLiteral(".\\avi\\OP.AVI")}, "OP.AVI not found"); });
    ReportExceptions([] { throw 42; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(reports,
              (QStringList{QStringLiteral("再生するファイル「.\\avi\\OP.AVI」が見つかりません。\nOP.AVI not found"),
                           QStringLiteral("思いがけないエラーが起きました。")}));
}

// What is handed to Qt to run later reports its own failure: a timer's
// handler, run by the event loop, and the same handler called directly,
// which shows that nothing leaves it.
TEST_F(ErrorReportTest, ATimerHandlerThatThrowsIsReported)
{
    const auto failing = Reported([] { throw std::runtime_error("the timer's work failed"); });
    EXPECT_NO_THROW(failing());
    ASSERT_EQ(reports.size(), 1);

    QObject context;
    QTimer::singleShot(0, &context, failing);
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 2; }));
    for (const QString &report : reports)
        EXPECT_TRUE(report.contains(QStringLiteral("the timer's work failed"))) << report.toStdString();
}

// A signal connected through ConnectReported passes its arguments on and
// reports the handler's failure.
TEST_F(ErrorReportTest, AConnectedHandlerGetsTheArgumentsAndReportsItsFailure)
{
    QTimer timer;
    QObject sender;
    QString named;
    ConnectReported(&sender, &QObject::objectNameChanged, &timer, [&](const QString &name) {
        named = name;
        throw std::runtime_error("the name was refused");
    });
    EXPECT_NO_THROW(sender.setObjectName(QStringLiteral("ディスク")));
    EXPECT_EQ(named, QStringLiteral("ディスク"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("the name was refused"))) << reports[0].toStdString();
}

TEST_F(ErrorReportTest, ExceptionFromAnEventHandlerIsReportedAndTheProgramGoesOn)
{
    [[maybe_unused]] const TQtSkipsItsCleanup disabler{};
    TFailingWidget widget;
    widget.Fail = [] { throw std::runtime_error("Picture bmp/T001.BMP cannot be decoded: bad header"); };
    widget.resize(40, 40);
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{QStringLiteral("思いがけないエラーが起きました。\n"
                                                  "Picture bmp/T001.BMP cannot be decoded: bad header")});

    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(widget.Clicks, 2);
    EXPECT_EQ(reports.size(), 2);
}

TEST_F(ErrorReportTest, PostedEventsAndUnknownExceptionsAreReportedToo)
{
    [[maybe_unused]] const TQtSkipsItsCleanup disabler{};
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
    [[maybe_unused]] const TQtSkipsItsCleanup disabler{};
    TFailingWidget widget;
    widget.Fail = [] { throw TUserError(QStringLiteral("ファイル bmp/表紙.JPG を開けません"), QStringLiteral("EIO")); };
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{QStringLiteral("ファイル bmp/表紙.JPG を開けません\nEIO")});
}

}  // namespace
