// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Page 0: the title art and the label that starts a search.

#include "toolkit/Events.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/ScrollPageUnit.h"

#include <QColor>
#include <QString>

class TExLabel;
class QPainter;

// Draws one shadowed line whose middle lies on centreX.
void TextOutCentred(QPainter &canvas, int centreX, int topY, const QString &text, int fontSize, const QColor &color);

class TTitlePanel : public TExPanel {
public:
    explicit TTitlePanel(QWidget *parent);  // 480 × 285, white

    void BackOnPaint(QWidget *sender, QPainter &canvas) override;
    // The title art, the product title and its reading.
    std::vector<TAccessibleItem> PaintedItems() const override;

private:
    inline static const QString ProductTitle = QStringLiteral("Sorvanto大百科");
    inline static const QString ProductReading = QStringLiteral("(そるばんとだいひゃっか)");
};

class TTitlePage : public TScrollPage {
public:
    explicit TTitlePage(QWidget *mainWindow);

    TTitlePanel *Panel() const { return panel_; }
    TExLabel *StartLabel = nullptr;
    // Enter starts the search, as the start label does.
    QAction *StartKey() const { return startKey_; }
    TNotifyEvent OnStartSearch;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TTitlePanel *panel_ = nullptr;
    QAction *startKey_ = nullptr;
};
