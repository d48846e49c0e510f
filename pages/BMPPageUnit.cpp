#include "BMPPageUnit.h"

#include "catalog/SoftUnit.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/HouseColours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>

#include <utility>

namespace {

constexpr int PanelWidth = 400;
constexpr int StripWidth = 100;
constexpr int CoversTop = 70;
constexpr int CoverGap = 30;
constexpr int CaptionRise = 15;

// Loads one cover into picture (null when the title has none). A cover that
// cannot be shown is left null and the report's text of its error added to
// errors.
void LoadCover(QImage &picture, const std::string &fileName, QStringList &errors)
{
    picture = QImage();
    try {
        LoadDiscPicture(picture, TPictureKind::Jpeg, fileName);
    } catch (const std::exception &error) {
        picture = QImage();
        errors += ReportText(error);
    }
}

void SetCanvasFontSize(QPainter &canvas, int points)
{
    QFont font = canvas.font();
    SetFontSize(font, points);
    canvas.setFont(font);
}

}  // namespace

TBMPPanel::TBMPPanel(QWidget *page) : TExPanel(page)
{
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
    TextOutShadow(canvas, 200 - canvas.fontMetrics().horizontalAdvance(heading) / 2, 32, heading, Qt::white);

    int y = CoversTop;
    const auto drawCover = [&](const QImage &picture, const QString &caption) {
        if (picture.height() == 0)
            return;
        const int left = (width - picture.width()) / 2;
        canvas.drawImage(left, y, picture);
        DM->ImageSigil.Draw(canvas, left + picture.width() - DM->ImageSigil.Width(),
                            y + picture.height() - DM->ImageSigil.Height(), 0);
        SetCanvasFontSize(canvas, 9);
        TextOutShadow(canvas, (picture.width() + width) / 2 - canvas.fontMetrics().horizontalAdvance(caption),
                      y - CaptionRise, caption, Qt::black);
        y += picture.height() + CoverGap;
    };
    drawCover(FrontPicture, QStringLiteral("表紙"));
    drawCover(BackPicture, QStringLiteral("背表紙"));
}

std::vector<TAccessibleItem> TBMPPanel::PaintedItems() const
{
    std::vector<TAccessibleItem> items{{QAccessible::Heading,
                                        QStringLiteral("パッケージインフォメーション"),
                                        {},
                                        QRect(0, 30, PanelWidth, 20),
                                        false,
                                        {}}};
    int y = CoversTop;
    for (const auto &[picture, caption] :
         {std::pair{&FrontPicture, QStringLiteral("表紙")}, std::pair{&BackPicture, QStringLiteral("背表紙")}}) {
        if (picture->height() == 0)
            continue;
        items.push_back(PaintedPicture(QPoint((width() - picture->width()) / 2, y), picture->size(), caption));
        y += picture->height() + CoverGap;
    }
    return items;
}

TBMPPage::TBMPPage(QWidget *mainWindow) : TScrollPage(mainWindow)
{
    panel_ = new TBMPPanel(Content());
    panel_->move(StripWidth, 0);
    ReportExceptions([this] { LoadSoft(0); });
    panel_->GameInfoLabel()->OnClick = [this](QObject *) { Raise(OnBackToDetail, this); };
}

void TBMPPage::LoadSoft(int index)
{
    // An empty catalog is an empty encyclopedia: the sheet has no covers.
    const TSoft empty;
    const TSoft &soft = Softs.Count() == 0 ? empty : Softs.Items(index);
    QStringList errors;

    int bottom = CoversTop;
    LoadCover(panel_->FrontPicture, soft.CoverFile, errors);
    if (!panel_->FrontPicture.isNull())
        bottom = panel_->FrontPicture.height() + CoversTop;
    LoadCover(panel_->BackPicture, soft.BackCoverFile, errors);
    if (!panel_->BackPicture.isNull())
        bottom += panel_->BackPicture.height() + CoverGap;

    panel_->resize(panel_->width(), bottom + 10);
    SetPageHeight(bottom + 50);

    if (!errors.isEmpty())
        throw TUserError(errors.join(QStringLiteral("\n\n")), {});
}

void TBMPPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    if (panel_)
        panel_->move((width() - StripWidth - panel_->width()) / 2 + StripWidth, panel_->y());
}
