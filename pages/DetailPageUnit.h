// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The detail page: one title's information sheet with its picture, the four
// information rows, the media panel and the description block.

#include "catalog/SoftUnit.h"
#include "toolkit/Events.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/ScrollPageUnit.h"

#include <QString>

#include <memory>

class TDisc;
class TExImage;
class TExLabel;
class TMediaPanel;
class TReadableText;
class TSoftList;

class TDetailPanel : public TExPanel {
public:
    // At (100, 10), 400 × 600: the titles of softs, their files on the
    // disc; softs must outlive the panel.
    TDetailPanel(QWidget *page, const TSofts &softs, std::shared_ptr<const TDisc> disc);

    int SoftNo() const { return softNo_; }
    // Shows catalog title v: reads the whole title from its record, rebuilds
    // the media buttons and loads the title picture. A title that cannot be
    // read throws TUserError before anything changes; a picture that does
    // not decode is left out (PictureError).
    void SetSoftNo(int v);
    // Places the picture and the media panel and sizes the panel to the
    // title's name and description.
    void ArrangeLayout();
    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
    // The heading, the title, the four information rows and the description.
    std::vector<TAccessibleItem> PaintedItems() const override;
    // The title's item among them.
    static constexpr int TitleItem = 1;

    int InfoTop() const { return infoTop_; }
    int TextTop() const { return textTop_; }
    int BottomLineY() const { return bottomLineY_; }
    TExImage *TitlePicture() const { return titlePicture_; }
    TMediaPanel *MediaPanel() const { return mediaPanel_; }
    // The description's keyboard stop, over the painted description.
    TReadableText *DescriptionText() const { return descriptionText_; }
    // Why the last title's picture could not be shown, in the user's words
    // and the technical reason; empty when it was, or when the title has
    // none.
    const QString &PictureError() const { return pictureError_; }
    const QString &PictureReason() const { return pictureReason_; }

private:
    // The description as painted: its lines, where it lies, its font.
    TAccessibleItem DescriptionItem() const;

    const TSofts &softs_;
    std::shared_ptr<const TDisc> disc_;
    int softNo_ = 0;
    TSoft soft_;  // the title shown, read once for all its paints
    int infoTop_ = 0;
    int textTop_ = 0;
    int bottomLineY_ = 0;
    TExImage *titlePicture_;
    TMediaPanel *mediaPanel_;
    TReadableText *descriptionText_;
    QString pictureError_;
    QString pictureReason_;
};

class TDetailPage : public TScrollPage {
public:
    // Shows title 0 of softs, its files read from the disc. workList is the
    // main window's working list over softs; both must outlive the page.
    TDetailPage(QWidget *mainWindow, const TSofts &softs, const TSoftList &workList, std::shared_ptr<const TDisc> disc);

    int SoftNo() const;
    // Shows catalog title v (a valid index) without repainting; a title
    // picture that does not decode goes to the error report once the page
    // is laid out without it. A control of the page that has the focus
    // keeps it on the new title. A title that cannot be read from the disc
    // throws TUserError and the page shows the title it showed.
    void SetSoftNo(int v);
    // Closes the media panel's player; the play buttons stay as they are.
    void StopMedia();
    // Repaints the page, the panel and the media panel at once.
    void RefreshAll();

    // Ctrl+PageUp and Ctrl+PageDown press 前へ and 次へ; Escape stops the
    // movie playing.
    TNotifyEvent OnBackToList;
    TNotifyEvent OnPrevTitle;
    TNotifyEvent OnNextTitle;
    TNotifyEvent OnPackageInfo;

    TDetailPanel *Panel() const { return panel_; }
    TExLabel *ListLabel() const { return listLabel_; }
    TExLabel *PrevLabel() const { return prevLabel_; }
    TExLabel *SlashLabel() const { return slashLabel_; }
    TExLabel *NextLabel() const { return nextLabel_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *FocusedButton(int index) const;
    void KeepFocus(QWidget *control);
    TExLabel *CreateLabel(const QString &caption, int x, bool rightAligned, const TNotifyEvent &click);

    const TSoftList &workList_;
    TDetailPanel *panel_ = nullptr;
    TExLabel *listLabel_ = nullptr;
    TExLabel *prevLabel_ = nullptr;
    TExLabel *slashLabel_ = nullptr;
    TExLabel *nextLabel_ = nullptr;
};
