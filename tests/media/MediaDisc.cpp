// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MediaDisc.h"

#include "platform/MediaPlayer.h"
#include "tests/support/MediaClips.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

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
    std::string name;
    switch (clip) {
    case TClip::Cinepak:
        name = "01CM.AVI";
        WriteClip(name, TClipKind::Cinepak);
        break;
    case TClip::MSVideo1:
        name = "DEMO.AVI";
        WriteClip(name, TClipKind::MSVideo1);
        break;
    case TClip::Picture:
        name = "PIC.BMP";
        WriteClip(name, TClipKind::Picture);
        break;
    case TClip::Tall:
        name = "TALL.AVI";
        WriteClip(name, TClipKind::Tall);
        break;
    case TClip::Unplayable:
        name = "BAD.AVI";
        WriteMediaFile(name, std::string(50, 'x') + "\nThis is no movie.\n");
        break;
    }
    made.emplace(clip, name);
    return name;
}

void WriteMediaFile(const std::string &name, const std::string &content)
{
    std::ofstream file(MediaDiscRoot() / "avi" / name, std::ios::binary);
    file << content;
    if (!file)
        throw std::runtime_error("cannot write avi/" + name);
}
