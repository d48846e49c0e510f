// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorReport.h"

#include "platform/Messages.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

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

// "表示できま / せん。" was what a box showed: the box now shows the text with
// its phrase breaks, wrapped, and no wider than it was.
TEST(ErrorBox, TheBoxShowsTheTextWithItsPhraseBreaksWrapped)
{
    SetErrorReportSink({});  // the message box itself
    const QString text = MessageText(TMessage::PictureUndecodable, {QStringLiteral("bmp/PACKAGE/表紙の画像.JPG")});
    QString shown;
    bool wraps = false;
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        shown = label->text();
        wraps = label->wordWrap();
        width = label->maximumWidth();
        box->accept();
    });
    ::testing::internal::CaptureStderr();
    ReportError(text, QStringLiteral("the reason"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, WithPhraseBreaks(text));
    EXPECT_TRUE(wraps);
    EXPECT_EQ(width, 480);
}

}  // namespace
