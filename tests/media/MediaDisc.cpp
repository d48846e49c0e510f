// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaDisc.h"

#include "platform/MediaPlayer.h"
#include "tests/support/MediaClips.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps one temporary directory for the test run and fills its avi folder on demand: ClipName
// writes a clip when it is first asked for and returns the bare file name, while WriteMediaFile
// puts arbitrary content there. The directory exists only between SetUp and TearDown, so both must
// be called from running tests, not from static initialisers. DrawnRect uses none of this and
// measures what a player paints.
class TMediaDiscEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        disc_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(disc_->isValid());
        root_ = disc_->path().toStdString();
        fs::create_directory(root_ / "avi");
        // No sound from the tests, whatever the machine has.
        TMediaPlayer::SetNullAudio(true);
    }

    void TearDown() override { disc_.reset(); }

    const fs::path &Root() const { return root_; }

private:
    std::unique_ptr<QTemporaryDir> disc_;
    fs::path root_;
};

// GoogleTest takes ownership of a registered environment and deletes it, so nothing here may.
auto *const environment = new TMediaDiscEnvironment;
[[maybe_unused]] const auto *registered = ::testing::AddGlobalTestEnvironment(environment);

void WriteClip(const std::string &name, TClipKind kind)
{
    const std::vector<uint8_t> &bytes = ClipBytes(kind);
    WriteMediaFile(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

const std::filesystem::path &MediaDiscRoot()
{
    return environment->Root();
}

std::string ClipName(TClip clip)
{
    static std::map<TClip, std::string> made;
    if (const auto found = made.find(clip); found != made.end())
        return found->second;
    static const struct {
        TClip Clip;
        const char *Name;
        TClipKind Kind;
    } encoded[] = {
        {TClip::Cinepak, "01CM.AVI", TClipKind::Cinepak},
        {TClip::MSVideo1, "DEMO.AVI", TClipKind::MSVideo1},
        {TClip::Picture, "PIC.BMP", TClipKind::Picture},
        {TClip::Tall, "TALL.AVI", TClipKind::Tall},
    };
    std::string name;
    if (clip == TClip::Unplayable) {
        name = "BAD.AVI";
        WriteMediaFile(name, std::string(50, 'x') + "\nThis is no movie.\n");
    } else {
        const auto *entry =
            std::find_if(std::begin(encoded), std::end(encoded), [clip](const auto &e) { return e.Clip == clip; });
        if (entry == std::end(encoded))
            throw std::invalid_argument("no such clip");
        name = entry->Name;
        WriteClip(name, entry->Kind);
    }
    // Reached only once the write has succeeded: if it throws, the clip stays unrecorded and the
    // next call tries again.
    made.emplace(clip, name);
    return name;
}

void WriteMediaFile(const std::string &name, const std::string &content)
{
    std::ofstream file(MediaDiscRoot() / "avi" / name, std::ios::binary);
    file << content;
    // A failed open also sets the stream's fail state, so this covers a missing avi folder too.
    if (!file)
        throw std::runtime_error("cannot write avi/" + name);
}

// Unites every pixel that is not fully transparent: pixels at (10,20) and (12,20) alone give
// QRect(10, 20, 3, 1). Painting beyond 400 by 300 is clipped and not counted; if nothing is drawn,
// the result is a null rectangle.
QRect DrawnRect(const TMediaPlayer &player)
{
    QImage canvas(400, 300, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    player.DrawFrame(painter);
    painter.end();
    QRect drawn;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) != 0)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}
