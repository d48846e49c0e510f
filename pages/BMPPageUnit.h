// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The package page: a title's front and back covers under their heading.

#include "toolkit/Events.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/ScrollPageUnit.h"

#include <QImage>

#include <memory>
#include <optional>

class TCoverViewer;
class TDisc;
class TExGraphicControl;
class TExLabel;
class TSofts;

enum class TCoverSide { Front, Back };

class TBMPPanel : public TExPanel {
public:
    explicit TBMPPanel(QWidget *page);  // 400 × 200

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
    // Where the cover is drawn on the panel; empty when the title has none.
    QRect CoverRect(TCoverSide side) const;
    // The heading and the covers, named by their captions.
    std::vector<TAccessibleItem> PaintedItems() const override;

    QImage FrontPicture;  // null when the title has none
    QImage BackPicture;
    TExLabel *GameInfoLabel() const { return gameInfoLabel_; }

private:
    TExLabel *gameInfoLabel_;
};

class TBMPPage : public TScrollPage {
public:
    // Shows the covers of title 0 of softs, read from the disc; softs must
    // outlive the page.
    TBMPPage(QWidget *mainWindow, const TSofts &softs, std::shared_ptr<const TDisc> disc);

    // Loads both covers of catalog title index and sizes the panel and the
    // page; does not repaint. A title whose record cannot be read throws
    // TUserError before anything changes. A cover that exists but does not
    // decode is left out, and once the page is laid out without it,
    // TUserError names every such file. In an empty catalog the page has no
    // covers.
    void LoadSoft(int index);

    TNotifyEvent OnBackToDetail;

    TBMPPanel *Panel() const { return panel_; }
    // Shows the cover in the cover viewer, a window of its own; a click on a
    // cover does the same, and Enter or Space on its keyboard stop.
    void ViewCover(TCoverSide side);
    // The keyboard's stop of a cover: it lies around the cover, hidden when
    // the title has none, and shows only its focus mark.
    TExGraphicControl *CoverStop(TCoverSide side) const;
    // Null until a cover was first viewed.
    TCoverViewer *Viewer() const { return viewer_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The covers on the panel's face: the hand cursor over them, a click
    // views them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CoverEvent(QEvent *event);
    std::optional<TCoverSide> CoverAt(QPoint point) const;
    void SetCoverHot(bool hot);

    const TSofts &softs_;
    std::shared_ptr<const TDisc> disc_;
    TBMPPanel *panel_ = nullptr;
    int titleIndex_ = 0;
    bool coverHot_ = false;
    TCoverViewer *viewer_ = nullptr;
    TExGraphicControl *coverStops_[2] = {};
};
