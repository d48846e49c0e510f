// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Page 1: the search criteria (keyword, genre, platform, years, prices, video).

#include "catalog/FilterRec.h"
#include "toolkit/Events.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/ScrollPageUnit.h"

#include <optional>
#include <string>

class QCheckBox;
class QFontMetrics;
class QPushButton;
class TExComboBox;
class TExEdit;
class TExLabel;
class TImageList;

// The criteria panel: painted prompts and the input controls.
class TSearchPanel : public TExPanel {
public:
    explicit TSearchPanel(QWidget *parent);  // 360 × 320 at (100, 50)

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
    std::vector<TAccessibleItem> PaintedItems() const override;
    // Every control back to its initial state; no search is run.
    void ClearCriteria();

    TExComboBox *GenreBox = nullptr;
    TExComboBox *PlatformBox = nullptr;
    TExComboBox *YearFromBox = nullptr;
    TExComboBox *YearToBox = nullptr;
    TExComboBox *PriceFromBox = nullptr;
    TExComboBox *PriceToBox = nullptr;
    QCheckBox *VideoCheck = nullptr;
    TExLabel *ClearLabel = nullptr;
    QPushButton *RunButton = nullptr;
    TExEdit *KeywordEdit = nullptr;

private:
    template <typename Names>
    TExComboBox *AddChoiceBox(int left, int top, int width, const TImageList *images, const Names &items);
};

// The header strip: "ゲーム検索" on a dark band.
class TSearchHeader : public TExPanel {
public:
    explicit TSearchHeader(QWidget *parent);  // 400 × 40

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
    std::vector<TAccessibleItem> PaintedItems() const override;

private:
    inline static const QString Heading = QStringLiteral("ゲーム検索");
    // Centred on x 200 at the heading's 12 points.
    static int HeadingLeft(const QFontMetrics &metrics);
};

class TSearchPage : public TScrollPage {
public:
    explicit TSearchPage(QWidget *mainWindow);

    // Writes the criteria of the controls into filter, whose switches
    // (FoldKana, InDescription) stay as the caller set them. Throws
    // TUserError when the keyword holds a character that no disc
    // text can hold (it has no CP932 form), naming that character.
    void GetFilter(TFilterRec &filter) const;

    // The keyword box: typing goes there at once, while the mouse user sees
    // its face at rest.
    void TakeFocus() override;
    // The Edit menu's work on the keyword box, also while only its face
    // shows: the face is repainted after every change of the text.
    void Undo();
    void Copy();
    void Cut();
    void Paste();

    TSearchPanel *Panel() const { return panel_; }
    TSearchHeader *Header() const { return header_; }

    TExEdit *KeywordEdit = nullptr;  // the panel's, for the Edit menu
    TExLabel *BackLabel = nullptr;
    TNotifyEvent OnSearch;
    TNotifyEvent OnBackToTitle;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Enter in the keyword box runs the search; the key goes no further.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ArrangePanels();

    TSearchPanel *panel_ = nullptr;
    TSearchHeader *header_ = nullptr;
};
