// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The media strip of the detail sheet: a film frame with one play tag per
// media file of a title, stacked at its right edge; a tag plays its file
// inside the frame, a second click on it stops.

#include "toolkit/ExPanelUnit.h"

#include <memory>
#include <string>
#include <vector>

class QObject;
class QShowEvent;
class TDisc;
class TMediaPlayer;
class TPlayButton;
class TSofts;

class TMediaPanel : public TExPanel {
public:
    // The titles of softs, their files on the disc; softs must outlive the
    // panel.
    TMediaPanel(QWidget *parent, const TSofts &softs, std::shared_ptr<const TDisc> disc);

    // Put before every file name of a title; the detail sheet sets the disc's
    // media folder, ".\avi\". Empty after construction.
    std::string MediaPath;

    // Shows the media of catalog title index, read from its record: closes
    // the player and builds the buttons anew. An index outside the catalog
    // changes nothing, nor does a title that cannot be read (it throws).
    void SetSoft(int index);
    // What a second click on the pressed button does: stops and closes the
    // player and raises the button. Nothing when no button is pressed.
    void StopPlaying();
    // Closing it stops what plays; the buttons are left as they are.
    TMediaPlayer *Player() const { return player_; }

    // One entry per button: MediaPath followed by a line of MediaFiles.
    const std::vector<std::string> &MediaList() const { return mediaList_; }
    // Button i plays entry i of MediaList; its Tag is i.
    const std::vector<TPlayButton *> &Buttons() const { return buttons_; }

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;

protected:
    // The player's library is loaded while the user looks at the sheet.
    void showEvent(QShowEvent *event) override;

private:
    void ClearButtons();
    void BuildButtons(const std::string &mediaFiles);
    void PlayButtonClick(QObject *sender);
    void PlayerNotify(QObject *sender);

    const TSofts &softs_;
    std::vector<std::string> mediaList_;
    std::vector<TPlayButton *> buttons_;
    TMediaPlayer *player_;
};
