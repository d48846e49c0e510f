#include "pages/MediaPanelUnit.h"

#include "catalog/SoftUnit.h"
#include "platform/MediaPlayer.h"
#include "toolkit/DMUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QPainter>

namespace {

// Image groups of ImagePlay: normal, hovered, pressed, pressed and hovered.
constexpr int CommercialImages = 0;
constexpr int DemoImages = 4;
constexpr int PictureImages = 8;

// The lines of a MediaFiles text; CR, LF and CR LF end a line. A blank line
// names no file and gets no button.
std::vector<std::string> MediaLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The last four characters (the whole name when shorter), in upper case.
std::string UpperExtension(const std::string &name)
{
    std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : name;
    for (char &c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

}  // namespace

TMediaPanel::TMediaPanel(QWidget *parent)
    : TExPanel(parent)
    , player_(new TMediaPlayer(this))
{
    player_->Display = BackBox();
    player_->OnNotify = [this](QObject *sender) { PlayerNotify(sender); };
}

void TMediaPanel::SetSoft(int index)
{
    if (index < 0 || index >= Softs.Count())
        return;
    ClearButtons();
    softIndex_ = index;
    BuildButtons();
}

void TMediaPanel::ClearButtons()
{
    player_->Close();
    for (TPlayButton *button : buttons_)
        delete button;
    buttons_.clear();
}

void TMediaPanel::BuildButtons()
{
    mediaList_ = MediaLines(Softs.Items(softIndex_).MediaFiles);
    const int count = static_cast<int>(mediaList_.size());
    const int step = count < 8 ? 25 : 20;
    for (int i = 0; i < count; ++i) {
        const std::string name = mediaList_[i];
        mediaList_[i] = MediaPath + name;
        auto *button = new TPlayButton(this);
        buttons_.push_back(button);
        button->ImageBase = StartsWithLetter(name) ? DemoImages : CommercialImages;
        if (UpperExtension(name) == ".BMP")
            button->ImageBase = PictureImages;
        button->SetImageList(&DM->ImagePlay);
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
