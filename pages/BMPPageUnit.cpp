// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BMPPageUnit.h"

#include "catalog/SoftUnit.h"
#include "pages/CoverViewerUnit.h"
#include "pages/TitleReading.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/ScreenCursor.h"
#include "platform/TextCodec.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/HouseColours.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>

#include <utility>

namespace {

constexpr int PanelWidth = 400;
// Shared by CoverRect, which places the covers, and LoadSoft, which derives the panel's height
// from the same numbers.
constexpr int CoversTop = 70;
// Must stay larger than CaptionRise, since the back cover's caption is drawn inside this gap.
constexpr int CoverGap = 30;
constexpr int CaptionRise = 15;

// Loads one cover into picture (null when the title has none). A cover that
// cannot be shown is left null and its error's text and reason added to
// texts and reasons.
void LoadCover(const TDisc &disc, QImage &picture, const std::string &fileName, QStringList &texts,
               QStringList &reasons)
{
    // Cleared first, so the previous title's cover cannot remain on the page under the new title.
    picture = QImage();
    try {
        LoadDiscPicture(disc, picture, TPictureKind::Jpeg, fileName);
    } catch (const std::exception &error) {
        picture = QImage();
        texts += UserText(error);
        reasons += TechnicalReason(error);
    }
}

// The keyboard's way to a cover: a stop around the picture that paints
// nothing but its focus mark, one pixel outside the picture. The pointer
// goes through it to the panel's face, which shows the cover.
class TCoverStop : public TExGraphicControl {
public:
    explicit TCoverStop(QWidget *panel) : TExGraphicControl(panel)
    {
        // Without this Qt would take the whole widget as painted and not draw the panel beneath
        // it, although only the focus mark is painted here.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Stays hidden until LoadSoft knows whether there is a cover and where it lies.
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter canvas(this);
        PaintFocusMark(canvas);
    }
};

QString Caption(TCoverSide side)
{
    return side == TCoverSide::Front ? QStringLiteral("表紙") : QStringLiteral("背表紙");
}

}  // namespace

TBMPPanel::TBMPPanel(QWidget *page) : TExPanel(page)
{
    // The height is provisional: LoadSoft sets it to fit the covers.
    resize(PanelWidth, 200);
    gameInfoLabel_ = new TExLabel(this);
    gameInfoLabel_->move(0, 15);
    gameInfoLabel_->SetCaption(QStringLiteral("ゲーム情報へ戻る"));
    gameInfoLabel_->SetFontSize(9);
}

void TBMPPanel::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    TExPanel::BackOnPaint(sender, canvas);
    const int width = sender->width();

    canvas.fillRect(QRect(0, 30, PanelWidth, 20), HeadingBandGray);
    SetCanvasFontSize(canvas, 12);
    const QString heading = QStringLiteral("パッケージインフォメーション");
    // 200 is the middle of PanelWidth, so subtracting half the text's width centres the heading.
    TextOutShadow(canvas, 200 - canvas.fontMetrics().horizontalAdvance(heading) / 2, 32, heading, Qt::white);

    const auto drawCover = [&](const QImage &picture, TCoverSide side, const QString &caption) {
        if (picture.height() == 0)
            return;
        const QRect place = CoverRect(side);
        canvas.drawImage(place.topLeft(), picture);
        // QRect::right() and bottom() name the last pixel inside the rectangle, so one is added to
        // set the sigil flush with the cover's lower right corner.
        DM->ImageSigil.Draw(canvas, place.right() + 1 - DM->ImageSigil.Width(),
                            place.bottom() + 1 - DM->ImageSigil.Height(), 0);
        SetCanvasFontSize(canvas, 9);
        // Aligns the caption's end with the cover's right edge. With a face 400 wide and a picture
        // 300 wide, the cover spans 50 to 350 and the text ends at (300 + 400) / 2 = 350.
        TextOutShadow(canvas, (picture.width() + width) / 2 - canvas.fontMetrics().horizontalAdvance(caption),
                      place.top() - CaptionRise, caption, Qt::black);
    };
    drawCover(FrontPicture, TCoverSide::Front, Caption(TCoverSide::Front));
    drawCover(BackPicture, TCoverSide::Back, Caption(TCoverSide::Back));
}

// Painting, hit testing, the keyboard stops and the accessible items all take their position from
// here, so they agree. Below a front cover 200 high the back cover starts at 70 + 200 + 30 = 300;
// without a front cover it moves up to 70.
QRect TBMPPanel::CoverRect(TCoverSide side) const
{
    const QImage &picture = side == TCoverSide::Front ? FrontPicture : BackPicture;
    if (picture.height() == 0)
        return {};
    int y = CoversTop;
    if (side == TCoverSide::Back && FrontPicture.height() != 0)
        y += FrontPicture.height() + CoverGap;
    return QRect((BackBox()->width() - picture.width()) / 2, y, picture.width(), picture.height());
}

std::vector<TAccessibleItem> TBMPPanel::PaintedItems() const
{
    std::vector<TAccessibleItem> items{{QAccessible::Heading,
                                        QStringLiteral("パッケージインフォメーション"),
                                        {},
                                        QRect(0, 30, PanelWidth, 20),
                                        false,
                                        {}}};
    // Lists the covers in reading order and leaves out a missing one, as the painting does.
    for (const TCoverSide side : {TCoverSide::Front, TCoverSide::Back}) {
        const QRect place = CoverRect(side);
        if (!place.isEmpty())
            items.push_back(PaintedPicture(place.topLeft(), place.size(), Caption(side)));
    }
    return items;
}

TBMPPage::TBMPPage(QWidget *mainWindow, const TSofts &softs, std::shared_ptr<const TDisc> disc)
    : TScrollPage(mainWindow), softs_(softs), disc_(std::move(disc))
{
    panel_ = new TBMPPanel(Content());
    panel_->move(PanelAreaLeft, 0);
    for (const TCoverSide side : {TCoverSide::Front, TCoverSide::Back}) {
        // The stops must exist before the LoadSoft call below, which places and shows or hides
        // both of them.
        TExGraphicControl *stop = new TCoverStop(panel_);
        stop->setAccessibleName(Caption(side));
        stop->setAccessibleDescription(QStringLiteral("拡大表示"));
        stop->OnClick = [this, side](QObject *) { ViewCover(side); };
        coverStops_[static_cast<int>(side)] = stop;
    }
    ReportExceptions([this] { LoadSoft(0); });
    panel_->GameInfoLabel()->OnClick = [this](QObject *) { Raise(OnBackToDetail, this); };
    // Without tracking, moves arrive only while a button is held, and the hand cursor would not
    // follow a hovering pointer.
    panel_->BackBox()->setMouseTracking(true);
    // The panel's face receives the mouse events, not the page, so the page listens through a
    // filter.
    panel_->BackBox()->installEventFilter(this);
}

void TBMPPage::LoadSoft(int index)
{
    // An empty catalog is an empty encyclopedia: the sheet has no covers.
    const TSoft soft = softs_.Count() == 0 ? TSoft() : ReadShownTitle(softs_, index);
    // Set only once the record has been read. If reading throws, the index still belongs to the
    // covers on display, and ViewCover captions them correctly.
    titleIndex_ = index;
    QStringList texts, reasons;

    // Tracks the lower edge of the layout. A front cover 200 high gives 270, and a back cover 150
    // high adds 150 + 30 for 450; the panel becomes 460 high and the page 500.
    int bottom = CoversTop;
    LoadCover(*disc_, panel_->FrontPicture, soft.CoverFile, texts, reasons);
    if (!panel_->FrontPicture.isNull())
        bottom = panel_->FrontPicture.height() + CoversTop;
    LoadCover(*disc_, panel_->BackPicture, soft.BackCoverFile, texts, reasons);
    if (!panel_->BackPicture.isNull())
        bottom += panel_->BackPicture.height() + CoverGap;

    panel_->resize(panel_->width(), bottom + 10);
    SetPageHeight(bottom + 50);
    for (const TCoverSide side : {TCoverSide::Front, TCoverSide::Back}) {
        const QRect place = panel_->CoverRect(side);
        // One pixel larger on each side, so the focus mark surrounds the picture instead of
        // covering its edge.
        CoverStop(side)->setGeometry(place.adjusted(-1, -1, 1, 1));
        CoverStop(side)->setVisible(!place.isEmpty());
    }

    // Thrown last, when the panel, the page and the stops already match the covers that did load.
    // Both covers' errors go into one exception, so a failing front cover does not keep the back
    // one from loading.
    if (!texts.isEmpty())
        throw TUserError(texts.join(QStringLiteral("\n\n")), reasons.join(QStringLiteral(" / ")));
}

void TBMPPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    if (panel_)
        panel_->move(CentredRightOf(PanelAreaLeft, width(), panel_->width()), panel_->y());
}

void TBMPPage::ViewCover(TCoverSide side)
{
    const bool front = side == TCoverSide::Front;
    const QImage &picture = front ? panel_->FrontPicture : panel_->BackPicture;
    // Also covers the empty catalog: its covers are null, so Listed() below is not asked for a
    // title that does not exist.
    if (picture.isNull())
        return;
    // Created at the first view, owned by the page as its parent, and reused for later covers.
    if (!viewer_)
        viewer_ = new TCoverViewer(this);
    viewer_->ShowCover(picture,
                       Cp932ToQString(softs_.Listed(titleIndex_).Title) + QStringLiteral(" - ") + Caption(side));
}

TExGraphicControl *TBMPPage::CoverStop(TCoverSide side) const
{
    // The enumerators serve as indices 0 and 1, so another side would also need a larger
    // coverStops_.
    return coverStops_[static_cast<int>(side)];
}

std::optional<TCoverSide> TBMPPage::CoverAt(QPoint point) const
{
    // The point is in the coordinates of the panel's face, the ones CoverRect centres in.
    for (const TCoverSide side : {TCoverSide::Front, TCoverSide::Back})
        if (panel_->CoverRect(side).contains(point))
            return side;
    return std::nullopt;
}

void TBMPPage::SetCoverHot(bool hot)
{
    // Sets the cursor only when the state changes, not at each mouse move, so moves outside the
    // covers leave a cursor set elsewhere alone.
    if (hot != coverHot_)
        SetScreenCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    coverHot_ = hot;
}

bool TBMPPage::eventFilter(QObject *watched, QEvent *event)
{
    if (panel_ && watched == panel_->BackBox())
        ReportExceptions([&] { CoverEvent(event); });
    // The event is only observed: it goes on to the base class, whose answer decides whether the
    // face still receives it.
    return TScrollPage::eventFilter(watched, event);
}

void TBMPPage::CoverEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        SetCoverHot(CoverAt(static_cast<QMouseEvent *>(event)->position().toPoint()).has_value());
        break;
    // A page can be hidden while the pointer rests on a cover, so hiding resets the hand cursor
    // just as leaving does.
    case QEvent::Leave:
    case QEvent::Hide: SetCoverHot(false); break;
    case QEvent::MouseButtonRelease:
        // The point of release decides which cover is viewed; other buttons and points beside the
        // covers do nothing.
        if (const auto *click = static_cast<QMouseEvent *>(event); click->button() == Qt::LeftButton)
            if (const auto side = CoverAt(click->position().toPoint()))
                ViewCover(*side);
        break;
    default: break;
    }
}
