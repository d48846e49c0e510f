// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/TitlePageUnit.h"

#include "platform/Fonts.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"

#include <QPainter>

// Paints the opening page and turns a click or Enter into the start of a search. The page places a
// panel in its content, and the panel paints the logo and two centred lines of text, then reports
// the same three pieces again as items for screen readers. The positions in the painting and in
// the report are separate numbers, so they must change together. The start label is a child of the
// panel and moves with it when a resize centres the panel.
void TextOutCentred(QPainter &canvas, int centreX, int topY, const QString &text, int fontSize, const QColor &color)
{
    QFont font = canvas.font();
    SetFontSize(font, fontSize);
    canvas.setFont(font);
    const int left = centreX - canvas.fontMetrics().horizontalAdvance(text) / 2;
    TextOutShadow(canvas, left, topY, text, color);
}

TTitlePanel::TTitlePanel(QWidget *parent) : TExPanel(parent)
{
    resize(480, 285);
}

void TTitlePanel::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    TExPanel::BackOnPaint(sender, canvas);
    DM->ImageTitleLogo.Draw(canvas, 0, 0, 0);
    TextOutCentred(canvas, 340, 70, ProductTitle, 12, Qt::black);
    TextOutCentred(canvas, 340, 90, ProductReading, 8, Qt::black);
    DM->DrawTheRestSoon();  // the first page shown
}

std::vector<TAccessibleItem> TTitlePanel::PaintedItems() const
{
    const auto centred = [this](int topY, const QString &text, int points) {
        // The item is built at x 0 because its width is known only afterwards; a text 100 pixels
        // wide then gets its left edge at 290.
        TAccessibleItem item = PaintedText(font(), points, QPoint(0, topY), text);
        item.Rect.moveLeft(340 - item.Rect.width() / 2);
        return item;
    };
    TAccessibleItem title = centred(70, ProductTitle, 12);
    title.Role = QAccessible::Heading;
    return {PaintedPicture(QPoint(0, 0), QSize(DM->ImageTitleLogo.Width(), DM->ImageTitleLogo.Height()), ProductTitle),
            title, centred(90, ProductReading, 8)};
}

TTitlePage::TTitlePage(QWidget *mainWindow) : TScrollPage(mainWindow)
{
    ShowMiniLogo = false;

    panel_ = new TTitlePanel(Content());
    panel_->move(100, 30);  // Left follows the first resize

    SetPageHeight(350);

    StartLabel = new TExLabel(panel_);
    StartLabel->SetFontSize(12);
    StartLabel->SetCaption(QStringLiteral("検索を開始するには\rここを押してください"));
    StartLabel->move(280, 240);
    StartLabel->OnClick = [this](QObject *) { Raise(OnStartSearch, this); };
    // Both Enter keys go through the label, so keyboard and pointer share one handler.
    startKey_ =
        AddPageKey({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}, [this] { StartLabel->Click(); });
}

void TTitlePage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    // The panel is null until the constructor has made it; only its x follows the width.
    if (panel_)
        panel_->move(CentredRightOf(StripWidth, width(), panel_->width()), panel_->y());
}
