// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/MediaPanelUnit.h"

#include "catalog/SoftUnit.h"
#include "pages/TitleReading.h"
#include "platform/MediaPlayer.h"
#include "platform/TextCodec.h"
#include "toolkit/DMUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QPainter>

#include <map>

namespace {

// Image groups of ImagePlay: normal, hovered, pressed, pressed and hovered.
constexpr int CommercialImages = 0;
constexpr int DemoImages = 4;
constexpr int PictureImages = 8;

// The word each kind of tag shows.
QString KindWord(int imageBase)
{
    switch (imageBase) {
    case DemoImages: return QStringLiteral("Demo");
    case PictureImages: return QStringLiteral("Graph");
    default: return QStringLiteral("CM");
    }
}

}  // namespace

TMediaPanel::TMediaPanel(QWidget *parent, const TSofts &softs, std::shared_ptr<const TDisc> disc)
    : TExPanel(parent), softs_(softs), player_(new TMediaPlayer(this, std::move(disc)))
{
    player_->Display = BackBox();
    player_->OnNotify = [this](QObject *sender) { PlayerNotify(sender); };
}

void TMediaPanel::showEvent(QShowEvent *event)
{
    TExPanel::showEvent(event);
    player_->Prepare();
}

void TMediaPanel::SetSoft(int index)
{
    if (index < 0 || index >= softs_.Count())
        return;
    const std::string mediaFiles = ReadShownTitle(softs_, index).MediaFiles;
    ClearButtons();
    BuildButtons(mediaFiles);
}

void TMediaPanel::ClearButtons()
{
    player_->Close();
    for (TPlayButton *button : buttons_)
        delete button;
    buttons_.clear();
}

void TMediaPanel::BuildButtons(const std::string &mediaFiles)
{
    mediaList_ = MediaFileNames(mediaFiles);
    const int count = static_cast<int>(mediaList_.size());
    const int step = count < 8 ? 25 : 20;
    std::map<int, int> ofKind;  // the buttons of each kind so far
    for (int i = 0; i < count; ++i) {
        const std::string name = mediaList_[i];
        mediaList_[i] = MediaPath + name;
        auto *button = new TPlayButton(this);
        buttons_.push_back(button);
        button->ImageBase = StartsWithLetter(name) ? DemoImages : CommercialImages;
        if (HasExtension(name, ".BMP"))
            button->ImageBase = PictureImages;
        button->SetImageList(&DM->ImagePlay);
        // Read as the tag reads, numbered within its kind ("CM 1を再生"), the
        // file as its description; its pressed state tells that it plays.
        button->setAccessibleName(
            QStringLiteral("%1 %2を再生").arg(KindWord(button->ImageBase)).arg(++ofKind[button->ImageBase]));
        button->setAccessibleDescription(Cp932ToQString(name));
        button->move(width() - button->width(), step * i + 10);
        button->Tag = i;
        button->OnClick = [this](QObject *sender) { PlayButtonClick(sender); };
        button->show();
    }
}

// Runs before the clicked button toggles its Down: it sees the old state. An
// open that throws abandons the click before the toggle.
void TMediaPanel::PlayButtonClick(QObject *sender)
{
    const int k = static_cast<TPlayButton *>(sender)->Tag;
    for (TPlayButton *button : buttons_)
        if (button != sender)
            button->SetDown(false);
    if (player_->Mode() == TMediaMode::Playing) {
        player_->Stop();
        player_->Close();
    }
    if (buttons_[k]->Down())
        return;
    player_->FileName = mediaList_[k];
    player_->Open();
    player_->DisplayRect = QRect(80, 6, 0, 0);
    player_->Play(/*notify=*/true);
}

void TMediaPanel::StopPlaying()
{
    for (TPlayButton *button : buttons_)
        if (button->Down()) {
            button->Click();
            return;
        }
}

void TMediaPanel::PlayerNotify(QObject *)
{
    repaint();
    for (TPlayButton *button : buttons_)
        button->SetDown(false);
}

void TMediaPanel::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    TExPanel::BackOnPaint(sender, canvas);
    DM->ImageMediaPanel.Draw(canvas, (sender->width() - DM->ImageMediaPanel.Width()) / 2, 0, 0);
    player_->DrawFrame(canvas);
}
