#pragma once
// The package page: a title's front and back covers under their heading.

#include "toolkit/Events.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/ScrollPageUnit.h"

#include <QImage>

class TExLabel;

class TBMPPanel : public TExPanel {
public:
    explicit TBMPPanel(QWidget *page);  // 400 × 200

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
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
    // Shows the covers of catalog title 0.
    explicit TBMPPage(QWidget *mainWindow);

    // Loads both covers of catalog title index and sizes the panel and the
    // page; does not repaint. A cover that exists but does not decode is
    // left out, and once the page is laid out without it, TUserError names
    // every such file. In an empty catalog the page has no covers.
    void LoadSoft(int index);

    TNotifyEvent OnBackToDetail;

    TBMPPanel *Panel() const { return panel_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TBMPPanel *panel_ = nullptr;
};
