// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorReport.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#ifdef SORVANTO_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The tests of the last resort throw through Qt's widget library on purpose;
// it is built without exception support and skips its cleanup on the way,
// which the leak checker would report.
#ifdef SORVANTO_ADDRESS_SANITIZER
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

// The first line of what a test caught on standard error (Qt's test library
// may add its own lines after ours).
std::string FirstLine(const std::string &text)
{
    return text.substr(0, text.find('\n'));
}

class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorReportSink([this](const QString &message) { reports.append(message); });
    }
    void TearDown() override { SetErrorReportSink({}); }

    QStringList reports;
};

// The user reads the text; the technical reason goes to standard error, on
// the text's line, and to the report's second line, which the box leaves
// out.
TEST_F(ErrorReportTest, HandlersReportTheirOwnExceptions)
{
    int ran = 0;
    ::testing::internal::CaptureStderr();
    ReportExceptions([&] { ++ran; });
    ReportExceptions(
        [] { throw TUserError(TMessage::MediaMissing, {QStringLiteral("avi/OP.AVI")}, "OP.AVI not found"); });
    ReportExceptions([] { throw 42; });
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(reports,
              (QStringList{QStringLiteral("再生するファイル「avi/OP.AVI」が見つかりません。\nOP.AVI not found"),
                           QStringLiteral("思いがけないエラーが起きました。")}));
    EXPECT_EQ(terminal, "sorvanto: 再生するファイル「avi/OP.AVI」が見つかりません。 / OP.AVI not found\n"
                        "sorvanto: 思いがけないエラーが起きました。\n");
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
    QObject sender;
    QObject receiver;
    QString named;
    ConnectReported(&sender, &QObject::objectNameChanged, &receiver, [&](const QString &name) {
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
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(FirstLine(::testing::internal::GetCapturedStderr()),
              "sorvanto: 思いがけないエラーが起きました。 / Picture bmp/T001.BMP cannot be decoded: bad header");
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
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_EQ(FirstLine(::testing::internal::GetCapturedStderr()),
              "sorvanto: ファイル bmp/表紙.JPG を開けません / EIO");
    EXPECT_EQ(reports, QStringList{QStringLiteral("ファイル bmp/表紙.JPG を開けません\nEIO")});
}

// The text without the characters that only hold its words together or let a
// path break.
QString Visible(QString text)
{
    text.remove(QChar(0x2060));
    text.remove(QChar(0x200B));
    return text;
}

// True when a line may end between text[at - 1] and text[at] of the visible
// text: after 、。」 and a closing bracket, before 「 and an opening one, at
// blanks and after a path's '/'.
bool SensibleBreak(const QString &text, qsizetype at)
{
    const QString after = QStringLiteral("、。」）)/ ");
    const QString before = QStringLiteral("「（( ");
    return after.contains(text[at - 1]) || before.contains(text[at]);
}

// Every message, with a long path for each name, breaks only between
// phrases when laid out at the box's width; and the characters added for it
// are all that changes.
TEST(ErrorBox, LinesBreakBetweenPhrasesNeverInsideAWord)
{
    const QStringList arguments = {
        QStringLiteral("/home/ユーザー/ゲーム資料/ディスクイメージ/大百科 第2巻.iso/avi/95CM.AVI"),
        QStringLiteral("名前付きパイプ (FIFO)"), QStringLiteral("16000"), QStringLiteral("16777216")};
    int breaks = 0;
    for (int m = 0; m <= static_cast<int>(TMessage::UnexpectedError); ++m) {
        const QString text = MessageText(static_cast<TMessage>(m), arguments);
        const QString broken = WithPhraseBreaks(text);
        ASSERT_EQ(Visible(broken), text);
        QTextLayout layout(broken, QApplication::font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<int> starts;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(300);
            starts.push_back(line.textStart());
        }
        layout.endLayout();
        for (size_t i = 1; i < starts.size(); ++i) {
            const qsizetype at = Visible(broken.left(starts[i])).size();
            EXPECT_TRUE(SensibleBreak(text, at)) << text.left(at).toStdString() << " / " << text.mid(at).toStdString();
            ++breaks;
        }
    }
    EXPECT_GT(breaks, 20);  // the texts were long enough to wrap
}

// Closes the boxes that come up, keeping what each showed; a box that does
// not come up within ten seconds fails the test that waits for it.
class TBoxCloser {
public:
    struct TShown {
        QString Text;
        bool Wraps = false;
        int Width = 0;
    };

    TBoxCloser()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            TShown shown;
            for (const auto *label : box->findChildren<QLabel *>())
                if (label->text() == box->text()) {
                    shown = {label->text(), label->wordWrap(), label->maximumWidth()};
                }
            Shown.push_back(shown);
            box->accept();
        });
        poll_.start(5);
    }

    // Runs the event loop until `count` boxes came and went; false when
    // they did not.
    bool WaitFor(size_t count)
    {
        QElapsedTimer waited;
        waited.start();
        while (Shown.size() < count && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Shown.size() == count;
    }

    std::vector<TShown> Shown;

private:
    QTimer poll_;
};

// "表示できま / せん。" was what a box showed: the box now shows the text with
// its phrase breaks, wrapped, and no wider than it was.
TEST(ErrorBox, TheBoxShowsTheTextWithItsPhraseBreaksWrapped)
{
    SetErrorReportSink({});  // the message box itself
    const QString text = MessageText(TMessage::PictureUndecodable, {QStringLiteral("bmp/PACKAGE/表紙の画像.JPG")});
    TBoxCloser closer;
    ::testing::internal::CaptureStderr();
    ReportError(text, QStringLiteral("the reason"));
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(closer.WaitFor(1));
    EXPECT_EQ(closer.Shown[0].Text, WithPhraseBreaks(text));
    EXPECT_TRUE(closer.Shown[0].Wraps);
    EXPECT_EQ(closer.Shown[0].Width, 480);
}

// A paint that fails reports with its painter still active: the box opens
// from the event loop once the paint is over, never inside it, and the
// standard error line comes at once.
TEST(ErrorBox, ABoxReportedWhilePaintingOpensAfterThePaint)
{
    SetErrorReportSink({});
    class TFailingPaint : public QWidget {
    public:
        bool Fails = false;
        bool BoxDuringPaint = false;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            if (!std::exchange(Fails, false))
                return;
            ReportError(QStringLiteral("描けません。"));
            BoxDuringPaint = QApplication::activeModalWidget() != nullptr;
        }
    } widget;
    widget.resize(40, 40);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    TBoxCloser closer;
    ::testing::internal::CaptureStderr();
    widget.Fails = true;
    widget.repaint();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(widget.BoxDuringPaint);
    EXPECT_NE(said.find("描けません。"), std::string::npos);
    EXPECT_TRUE(closer.Shown.empty());
    ASSERT_TRUE(closer.WaitFor(1));
    EXPECT_EQ(closer.Shown[0].Text, WithPhraseBreaks(QStringLiteral("描けません。")));
}

// An end asked for while boxes wait ends the event loop with its status once
// the last of them is closed, after each was shown in turn.
TEST(ErrorBox, AnEndAskedForWaitsForTheBoxesReportedBeforeIt)
{
    SetErrorReportSink({});
    TBoxCloser closer;
    ::testing::internal::CaptureStderr();
    ReportError(QStringLiteral("一つ目"));
    ReportError(QStringLiteral("二つ目"));
    EndProgramAfterReports(3);
    EXPECT_EQ(EndedProgramStatus(), 3);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });  // never waits for ever
    EXPECT_EQ(QCoreApplication::exec(), 3);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(closer.Shown.size(), 2u);
    EXPECT_EQ(closer.Shown[0].Text, WithPhraseBreaks(QStringLiteral("一つ目")));
    EXPECT_EQ(closer.Shown[1].Text, WithPhraseBreaks(QStringLiteral("二つ目")));
    EXPECT_FALSE(HasPendingReports());
}

}  // namespace
