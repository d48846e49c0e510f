// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window's parts, by the names its handlers use, for what drives
// it beside a user: the tests, the soak and the walk timing. The window
// keeps them to itself; this is the one way in.

#include "shell/MainFormUnit.h"
#include "shell/PageStack.h"

class TMainFormProbe {
public:
    // Copies nothing, so the form must outlive the probe.
    explicit TMainFormProbe(const TMainForm &form) : form_(form) {}

    QFrame *ToolPanel() const { return form_.ToolPanel; }
    QFrame *ToolBevel() const { return form_.ToolBevel; }
    TToolbarButton *FileButton() const { return form_.FileButton; }
    TToolbarButton *EditButton() const { return form_.EditButton; }
    TToolbarButton *ViewButton() const { return form_.ViewButton; }
    TToolbarButton *HelpButton() const { return form_.HelpButton; }
    QFrame *Panel1() const { return form_.Panel1; }
    QFrame *Bevel1() const { return form_.Bevel1; }
    TToolbarButton *PrevButton() const { return form_.PrevButton; }
    TToolbarButton *NextButton() const { return form_.NextButton; }
    TToolbarButton *SearchButton() const { return form_.SearchButton; }
    QMenu *FileMenu() const { return form_.FileMenu; }
    QMenu *EditMenu() const { return form_.EditMenu; }
    QMenu *ViewMenu() const { return form_.ViewMenu; }
    QMenu *HelpMenu() const { return form_.HelpMenu; }
    QAction *Open1() const { return form_.Open1; }
    TRecentDiscMenu *RecentMenu() const { return form_.RecentMenu; }
    QAction *Exit1() const { return form_.Exit1; }
    QAction *Undo1() const { return form_.Undo1; }
    QAction *Copy1() const { return form_.Copy1; }
    QAction *Cut1() const { return form_.Cut1; }
    QAction *Paste1() const { return form_.Paste1; }
    QAction *N1() const { return form_.N1; }
    QAction *N2() const { return form_.N2; }
    QAction *N3() const { return form_.N3; }
    QAction *N4() const { return form_.N4; }
    QAction *N5() const { return form_.N5; }
    TSearchOptions *SearchOptions() const { return form_.SearchOptions; }
    // The pages by their numbers, the page in front last of all.
    TPageStack *PageArea() const { return form_.PageArea.get(); }

    TSoftListPage *SoftListPage() const { return form_.SoftListPage; }
    TSearchPage *SearchPage() const { return form_.SearchPage; }
    TDetailPage *DetailPage() const { return form_.DetailPage; }
    TTitlePage *TitlePage() const { return form_.TitlePage; }
    TBMPPage *BMPPage() const { return form_.BMPPage; }
    TPageNumber PageIndex() const { return form_.Session().Page(); }

private:
    // Being a reference, it can't be pointed at another form: make a new probe for each window.
    const TMainForm &form_;
};
