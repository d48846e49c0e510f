// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A clip played on a machine whose sound outputs fail (no sound card, no
// sound server) leaves at most one line on standard error: that sound is
// off. The sound libraries' own complaints are kept off the terminal.

#include "MediaDisc.h"

#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/OpenDisc.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

TEST(QuietTerminal, ProbingTheSoundOutputsPrintsAtMostThatSoundIsOff)
{
    std::vector<QString> errors;
    SetErrorReportSink([&](const QString &message) { errors.push_back(message); });
    TMediaPlayer::SetNullAudio(false);  // the machine's own outputs, as the program probes them
    ::testing::internal::CaptureStderr();
    {
        TMediaPlayer player(nullptr, OpenDisc(MediaDiscRoot()));
        int notifications = 0;
        player.OnNotify = [&](QObject *) { ++notifications; };
        player.FileName = ".\\avi\\" + ClipName(TClip::Cinepak);
        player.Open();
        player.Play(true);
        EXPECT_TRUE(WaitUntil([&] { return notifications == 1; }));
    }
    const QString terminal = QString::fromStdString(::testing::internal::GetCapturedStderr());
    TMediaPlayer::SetNullAudio(true);
    SetErrorReportSink({});

    EXPECT_TRUE(errors.empty());
    const QStringList lines = terminal.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_LE(lines.size(), 1) << terminal.toStdString();
    for (const QString &line : lines)
        EXPECT_EQ(line, QStringLiteral("sorvanto: ") + MessageText(TMessage::SoundOff)) << terminal.toStdString();
}

}  // namespace
