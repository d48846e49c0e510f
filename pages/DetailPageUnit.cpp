// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailPageUnit.h"

#include "FormattedText.h"
#include "MediaPanelUnit.h"
#include "TitleReading.h"
#include "catalog/Formatting.h"
#include "catalog/SoftList.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/MediaPlayer.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/HouseColours.h"
#include "toolkit/PlayButtonUnit.h"
#include "toolkit/ReadableTextUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int SheetWidth = 400;
constexpr int RowRight = 390;
constexpr int LabelTop = 13;
const QColor TitleColor(32, 32, 32);
const QString SerifFace = QStringLiteral("Times New Roman");

// The extent of text laid out from (left, top) as the shadowed texts lay it
// out, with the canvas's font.
QSize MeasuredSize(QPainter &canvas, const std::string &text, int top)
{
    QRect rect(0, top, 300, 300);
    MeasureText(canvas, Cp932ToQString(text), rect);
    return rect.size();
}

// The title's name with its picture at the left, centred on the sheet.
struct TTitleBlock {
    QSize Text;
    QSize Picture;

    int Width() const { return Picture.width() + Text.width() + 10; }
    int Height() const { return std::max(Text.height(), Picture.height()) + 10; }
    int Left() const { return (SheetWidth - Width()) / 2; }
    int Middle() const { return Height() / 2 + 60; }
};

// The canvas's font is the 16-point one of the title.
TTitleBlock MeasureTitleBlock(QPainter &canvas, const TSoft &soft, QSize picture)
{
    return {MeasuredSize(canvas, soft.Title, 0), picture};
}

// An information row, built leftwards from x 390.
class TInfoRow {
public:
    TInfoRow(QPainter &canvas, int y) : canvas_(canvas), y_(y) {}

    TInfoRow &Text(const std::string &cp932)
    {
        const QString text = Cp932ToQString(cp932);
        x_ -= canvas_.fontMetrics().horizontalAdvance(text);
        TextOutShadow(canvas_, x_, y_, text, Qt::black);
        return *this;
    }

    TInfoRow &Gap(int width)
    {
        x_ -= width;
        return *this;
    }

    TInfoRow &Image(const TImageList &list, int index)
    {
        x_ -= list.Width();
        list.Draw(canvas_, x_, y_, index);
        return *this;
    }

private:
    QPainter &canvas_;
    const int y_;
    int x_ = RowRight;
};

// Badge image of a platform or genre code; codes from 1 have one.
int BadgeIndex(int32_t code)
{
    return code >= 1 ? code - 1 : -1;
}

void DrawRule(QPainter &canvas, int y)
{
    canvas.setPen(ShadowGray);
    canvas.drawLine(10, y, RowRight - 1, y);
}

}  // namespace

TDetailPanel::TDetailPanel(QWidget *page, const TSofts &softs, std::shared_ptr<const TDisc> disc)
    : TExPanel(page), softs_(softs), disc_(std::move(disc))
{
    setGeometry(PanelAreaLeft, 10, SheetWidth, 600);
    mediaPanel_ = new TMediaPanel(this, softs_, disc_);
    mediaPanel_->setGeometry(0, 200, width(), 192);
    mediaPanel_->MediaPath = ".\\avi\\";
    titlePicture_ = new TExImage(this);
    titlePicture_->setAccessibleDescription(QStringLiteral("パッケージインフォメーション"));
    // The description is read from the keyboard through a stop after the
    // sheet's controls.
    descriptionText_ = new TReadableText(this);
    descriptionText_->setAccessibleName(QStringLiteral("説明"));
}

void TDetailPanel::SetSoftNo(int v)
{
    TSoft soft = ReadShownTitle(softs_, v);
    mediaPanel_->SetSoft(v);
    softNo_ = v;
    soft_ = std::move(soft);

    QImage picture;
    pictureError_.clear();
    pictureReason_.clear();
    try {
        LoadDiscPicture(*disc_, picture, TPictureKind::Bitmap, soft_.TitlePictureFile);
    } catch (const std::exception &error) {
        picture = QImage();
        pictureError_ = UserText(error);
        pictureReason_ = TechnicalReason(error);
    }
    titlePicture_->SetBitmap(picture);
    // The picture reads as the title it shows; the sheet is named after it.
    const QString title = Cp932ToQString(soft_.Title);
    titlePicture_->setAccessibleName(title);
    setAccessibleName(title);
}

std::vector<TAccessibleItem> TDetailPanel::PaintedItems() const
{
    if (softNo_ >= softs_.Count())
        return {};
    const TSoft &soft = soft_;
    QFont rowsFont = BackBox()->font();
    SetFontSize(rowsFont, 10);
    const auto row = [&](int i, const QString &text) {
        TAccessibleItem item(QAccessible::StaticText, text, {}, QRect(10, infoTop_ + 8 + 20 * i, 380, 20), false, {});
        item.Font = rowsFont;
        return item;
    };
    const QString space = QStringLiteral(" ");
    return {
        {QAccessible::Heading, QStringLiteral("ゲームインフォメーション"), {}, QRect(0, 30, SheetWidth, 20), false, {}},
        // The title, TitleItem.
        {QAccessible::Heading, Cp932ToQString(soft.Title), {}, QRect(0, 60, SheetWidth, infoTop_ - 70), false, {}},
        row(0, Cp932ToQString(PlatformName(soft.Platform))),
        row(1, Cp932ToQString(soft.GenreName)),
        // Read left to right, as the eye does: the price, then the date.
        row(2,
            Cp932ToQString(FormatPriceWithChange(soft, true)) + space + Cp932ToQString(FormatReleaseDate(soft, true))),
        row(3, Cp932ToQString(soft.RomInfo)),
        DescriptionItem(),
    };
}

TAccessibleItem TDetailPanel::DescriptionItem() const
{
    QFont rowsFont = BackBox()->font();
    SetFontSize(rowsFont, 10);
    // The description block as it stands: centred on x 200 by its widest
    // line, in the rows' font.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    canvas.setFont(rowsFont);
    const int widest = DrawFormattedText(canvas, soft_.Description, QRect(0, 0, 300, 300), false);
    TAccessibleItem description(QAccessible::StaticText, FormattedPlainText(soft_.Description), {},
                                QRect(200 - widest / 2, textTop_, widest, bottomLineY_ - textTop_), false, {});
    description.Font = rowsFont;
    return description;
}

void TDetailPanel::ArrangeLayout()
{
    const TSoft &soft = soft_;
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter canvas(&scratch);
    QFont font = BackBox()->font();
    SetFontSize(font, 16);
    canvas.setFont(font);

    const QSize picture = titlePicture_->Bitmap().size();
    const TTitleBlock block = MeasureTitleBlock(canvas, soft, picture);
    infoTop_ = block.Height() + 70;
    titlePicture_->move(block.Left(), block.Middle() - picture.height() / 2);

    mediaPanel_->move(0, infoTop_ + 100);
    textTop_ = mediaPanel_->y() + mediaPanel_->height() + 8;

    // The reserved height is that of the description in the 16-point serif
    // face, escapes measured as they stand.
    font.setFamily(SerifFace);
    canvas.setFont(font);
    const int measuredBottom = textTop_ + MeasuredSize(canvas, soft.Description, textTop_).height();
    bottomLineY_ = measuredBottom + 8;
    resize(width(), bottomLineY_ + 8);

    const TAccessibleItem description = DescriptionItem();
    descriptionText_->SetText(description.Name, description.Font);
    descriptionText_->setGeometry(QRect(BackBox()->mapTo(this, description.Rect.topLeft()), description.Rect.size()));
    descriptionText_->setFocusPolicy(description.Name.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

void TDetailPanel::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    TExPanel::BackOnPaint(sender, canvas);

    canvas.fillRect(QRect(0, 30, SheetWidth, 20), HeadingBandGray);
    SetCanvasFontSize(canvas, 12);
    const QString heading = QStringLiteral("ゲームインフォメーション");
    TextOutShadow(canvas, 200 - canvas.fontMetrics().horizontalAdvance(heading) / 2, 32, heading, Qt::white);
    if (softNo_ >= softs_.Count())
        return;  // an empty catalog: the sheet stays blank
    const TSoft &soft = soft_;

    SetCanvasFontSize(canvas, 16);
    const QSize picture = titlePicture_->Bitmap().size();
    const TTitleBlock block = MeasureTitleBlock(canvas, soft, picture);
    DrawShadowText(canvas, Cp932ToQString(soft.Title),
                   QRect(block.Left() + picture.width() + 10, block.Middle() - block.Text.height() / 2,
                         block.Text.width(), block.Text.height()),
                   TitleColor);

    DrawRule(canvas, infoTop_);

    SetCanvasFontSize(canvas, 10);
    TInfoRow(canvas, infoTop_ + 8)
        .Text(PlatformName(soft.Platform))
        .Gap(2)
        .Image(DM->ImagePlathome, BadgeIndex(soft.Platform));
    TInfoRow(canvas, infoTop_ + 28).Text(soft.GenreName).Gap(2).Image(DM->ImageGenre, BadgeIndex(soft.Genre));
    TInfoRow(canvas, infoTop_ + 48)
        .Text(FormatReleaseDate(soft, true))
        .Gap(2)
        .Image(DM->ImageChar, 1)
        .Gap(8)
        .Text(FormatPriceWithChange(soft, true))
        .Gap(2)
        .Image(DM->ImageChar, 0);
    TInfoRow(canvas, infoTop_ + 68).Text(soft.RomInfo).Gap(2).Image(DM->ImageGenre, 13);

    // Centred on x 200 by the widest line; every line starts at one left edge.
    const int widest = DrawFormattedText(canvas, soft.Description, QRect(0, 0, 300, 300), false);
    DrawFormattedText(canvas, soft.Description, QRect(200 - widest / 2, textTop_, 300, 300), true);

    DrawRule(canvas, bottomLineY_);
}

TDetailPage::TDetailPage(QWidget *mainWindow, const TSofts &softs, const TSoftList &workList,
                         std::shared_ptr<const TDisc> disc)
    : TScrollPage(mainWindow), workList_(workList)
{
    panel_ = new TDetailPanel(Content(), softs, std::move(disc));
    panel_->TitlePicture()->OnClick = [this](QObject *sender) { Raise(OnPackageInfo, sender); };

    listLabel_ =
        CreateLabel(QStringLiteral("リストに戻る"), 0, false, [this](QObject *sender) { Raise(OnBackToList, sender); });
    nextLabel_ =
        CreateLabel(QStringLiteral("次へ"), SheetWidth, true, [this](QObject *sender) { Raise(OnNextTitle, sender); });
    slashLabel_ = CreateLabel(QStringLiteral(" ／ "), nextLabel_->x(), true, {});
    slashLabel_->SetHoverEnabled(false);
    slashLabel_->setFocusPolicy(Qt::NoFocus);
    prevLabel_ = CreateLabel(QStringLiteral("前へ"), slashLabel_->x(), true,
                             [this](QObject *sender) { Raise(OnPrevTitle, sender); });
    // Readers hear the links by what they do, in the order they stand.
    prevLabel_->setAccessibleName(QStringLiteral("前のタイトルへ"));
    nextLabel_->setAccessibleName(QStringLiteral("次のタイトルへ"));
    prevLabel_->stackUnder(nextLabel_);
    slashLabel_->stackUnder(nextLabel_);
    // Tab reads the sheet from its title: the picture (named after the
    // title, the package link), then the links left to right; the play
    // buttons follow.
    setTabOrder(panel_->TitlePicture(), listLabel_);
    setTabOrder(listLabel_, prevLabel_);
    setTabOrder(prevLabel_, nextLabel_);
    AddPageKey({QKeySequence(Qt::CTRL | Qt::Key_PageUp)}, [this] { prevLabel_->Click(); });
    AddPageKey({QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, [this] { nextLabel_->Click(); });
    AddPageKey({QKeySequence(Qt::Key_Escape)}, [this] { panel_->MediaPanel()->StopPlaying(); });

    if (softs.Count() > 0)
        ReportExceptions([this] { SetSoftNo(0); });
}

TExLabel *TDetailPage::CreateLabel(const QString &caption, int x, bool rightAligned, const TNotifyEvent &click)
{
    auto *label = new TExLabel(panel_);
    label->SetFontSize(10);
    label->SetCaption(caption);
    label->move(rightAligned ? x - label->width() : x, LabelTop);
    label->OnClick = click;
    return label;
}

int TDetailPage::SoftNo() const
{
    return panel_->SoftNo();
}

void TDetailPage::SetSoftNo(int v)
{
    // The focus stays on the same control of the sheet (the play button of
    // the same place) when the title changes under it.
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !isAncestorOf(focus))
        focus = nullptr;
    const std::vector<TPlayButton *> &buttons = panel_->MediaPanel()->Buttons();
    const auto playing = std::find(buttons.begin(), buttons.end(), focus.data());
    const int button = playing != buttons.end() ? static_cast<int>(playing - buttons.begin()) : -1;

    panel_->SetSoftNo(v);
    panel_->ArrangeLayout();
    prevLabel_->SetHoverEnabled(workList_.PrevOf(v) != -1);
    nextLabel_->SetHoverEnabled(workList_.NextOf(v) != -1);
    SetPageHeight(panel_->y() + panel_->height() + 30);
    if (button >= 0 || focus)
        KeepFocus(button >= 0 ? FocusedButton(button) : focus.data());
    if (!panel_->PictureError().isEmpty())
        ReportError(panel_->PictureError(), panel_->PictureReason());
}

QWidget *TDetailPage::FocusedButton(int index) const
{
    const std::vector<TPlayButton *> &buttons = panel_->MediaPanel()->Buttons();
    return buttons.empty() ? nullptr : buttons[std::min(static_cast<size_t>(index), buttons.size() - 1)];
}

// The control, when the new title still has it as a stop (a title without
// a picture has none), else the sheet's first stop. A reader is moved to the
// new title's heading, which it reads, and the sheet from there: it would
// drop a focus event for the control it is on (whose name may not change, a
// play button's), and one right before another focus event. The next key
// moves on from the control.
void TDetailPage::KeepFocus(QWidget *control)
{
    if (control && control->isVisibleTo(this) && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    else
        TakeFocus();
    if (QApplication::focusWidget())
        NotifyItemFocus(panel_->BackBox(), TDetailPanel::TitleItem);
}

void TDetailPage::StopMedia()
{
    panel_->MediaPanel()->Player()->Close();
}

void TDetailPage::RefreshAll()
{
    repaint();
    panel_->repaint();
    panel_->MediaPanel()->repaint();
}

void TDetailPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    if (panel_)
        panel_->move(CentredRightOf(PanelAreaLeft, width(), panel_->width()), panel_->y());
}
