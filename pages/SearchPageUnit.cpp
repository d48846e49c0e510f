// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/SearchPageUnit.h"

#include "catalog/KanaFolding.h"
#include "catalog/Tables.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/FocusCues.h"
#include "toolkit/HouseColours.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace {

// The characters of text that no CP932 text can hold.
QString CharactersWithoutCp932Form(const QString &text)
{
    QString missing;
    // Going by code points keeps a surrogate pair together as one character instead of testing its
    // halves.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        // A character typed twice is listed once, in the order of first appearance.
        if (!QStringToCp932(character) && !missing.contains(character))
            missing += character;
    }
    return missing;
}

// Shared by the painting and by PaintedItems, so that the items readers get are measured at the
// size that is drawn.
constexpr int PromptSize = 12;

// The painted prompts; each but "映像" stands 20 pixels above its control,
// "映像" right of the check box.
const std::array<TPaintedText, 8> &Prompts()
{
    // Built on the first call and kept. The order must match TPromptIndex, by which the
    // constructor picks the controls' names.
    static const std::array<TPaintedText, 8> prompts{{
        {{10, 10}, QStringLiteral("キーワードを入力してください")},
        {{10, 60}, QStringLiteral("ゲームのジャンルを入力してください")},
        {{10, 110}, QStringLiteral("機種を入力してください")},
        {{10, 160}, QStringLiteral("発売年を入力してください")},
        {{107, 185}, QStringLiteral("\uFF5E")},  // CP932 81 60
        {{10, 210}, QStringLiteral("価格を入力してください")},
        {{107, 235}, QStringLiteral("\uFF5E")},
        {{35, 263}, QStringLiteral("映像")},
    }};
    return prompts;
}

// Positions in Prompts(). A prompt added or moved in only one of the two would give controls the
// names of their neighbours.
enum TPromptIndex {
    KeywordPrompt,
    GenrePrompt,
    PlatformPrompt,
    YearPrompt,
    YearTilde,
    PricePrompt,
    PriceTilde,
    VideoPrompt
};

}  // namespace

TSearchPanel::TSearchPanel(QWidget *parent) : TExPanel(parent)
{
    setGeometry(PanelAreaLeft, 50, 360, 320);

    KeywordEdit = new TExEdit(this, 10, 30);
    KeywordEdit->resize(200, KeywordEdit->height());

    RunButton = new QPushButton(QStringLiteral("検索"), this);
    // Placed from the edit box's position and size, so this must follow the resize above.
    RunButton->setGeometry(KeywordEdit->x() + KeywordEdit->width() + 4, KeywordEdit->y() - 4, 60,
                           KeywordEdit->height() + 5);

    // GetFilter writes the index of the chosen genre or platform into the filter unchanged, so the
    // order of these names is part of the search's meaning.
    GenreBox = AddChoiceBox(10, 80, 250, &DM->ImageGenre, GenreNames);
    PlatformBox = AddChoiceBox(10, 130, 250, &DM->ImagePlathome, PlatformNames);
    // Both ends of a range offer the same entries; GetFilter turns the index into a lower bound
    // for the first box and an upper bound for the second.
    YearFromBox = AddChoiceBox(10, 180, 90, nullptr, YearNames);
    YearToBox = AddChoiceBox(130, 180, 90, nullptr, YearNames);
    PriceFromBox = AddChoiceBox(10, 230, 90, nullptr, PriceNames);
    PriceToBox = AddChoiceBox(130, 230, 90, nullptr, PriceNames);

    VideoCheck = new QCheckBox(this);
    // The box has no text of its own: it ends at x 31, and its painted prompt begins at x 35.
    VideoCheck->setGeometry(15, 265, 16, 16);
    VideoCheck->setFocusPolicy(Qt::StrongFocus);
    VideoCheck->setChecked(false);

    ClearLabel = new TExLabel(this);
    ClearLabel->SetFontSize(10);
    ClearLabel->SetCaption(QStringLiteral("新規に検索を開始するにはここをクリックしてください。"));
    ClearLabel->move(20, 300);
    ClearLabel->OnClick = [this](QObject *) { ClearCriteria(); };

    // Readers name each control by its painted prompt; the two boxes of a
    // range by the prompt and the end they bound.
    const auto prompt = [](TPromptIndex index) { return Prompts()[index].Text; };
    KeywordEdit->setAccessibleName(prompt(KeywordPrompt));
    // The face holds the focus for the edit box while it rests.
    KeywordEdit->FaceBox()->setAccessibleName(prompt(KeywordPrompt));
    GenreBox->setAccessibleName(prompt(GenrePrompt));
    PlatformBox->setAccessibleName(prompt(PlatformPrompt));
    YearFromBox->setAccessibleName(prompt(YearPrompt) + QStringLiteral("（から）"));
    YearToBox->setAccessibleName(prompt(YearPrompt) + QStringLiteral("（まで）"));
    PriceFromBox->setAccessibleName(prompt(PricePrompt) + QStringLiteral("（から）"));
    PriceToBox->setAccessibleName(prompt(PricePrompt) + QStringLiteral("（まで）"));
    VideoCheck->setAccessibleName(prompt(VideoPrompt));
}

// The template can be defined here rather than in the header because it is private and called only
// in this file. A null images leaves the box without pictures, as for years and prices.
template <typename Names>
TExComboBox *TSearchPanel::AddChoiceBox(int left, int top, int width, const TImageList *images, const Names &items)
{
    auto *box = new TExComboBox(this);
    box->move(left, top);
    box->resize(width, box->height());
    box->addItems(Cp932ToQStrings(items));
    box->ImageList = images;
    // The first entry is the initial choice, the same one ClearCriteria goes back to.
    box->setCurrentIndex(0);
    return box;
}

void TSearchPanel::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    // The base class paints first, so that the prompts land on top of its background.
    TExPanel::BackOnPaint(sender, canvas);

    QFont font = canvas.font();
    // The painter's font can't be changed in place: a copy is sized and then set back.
    SetFontSize(font, PromptSize);
    canvas.setFont(font);
    for (const TPaintedText &prompt : Prompts())
        TextOutShadow(canvas, prompt.At.x(), prompt.At.y(), prompt.Text, Qt::black);
}

std::vector<TAccessibleItem> TSearchPanel::PaintedItems() const
{
    // Built from the same table that BackOnPaint draws, so a prompt moved or reworded there
    // changes for the readers too.
    std::vector<TAccessibleItem> items;
    for (const TPaintedText &prompt : Prompts())
        items.push_back(PaintedText(font(), PromptSize, prompt));
    return items;
}

void TSearchPanel::ClearCriteria()
{
    KeywordEdit->setText(QString());
    // Setting the text alone does not bring the resting face up to date.
    KeywordEdit->RefreshFace();
    for (TExComboBox *box : {GenreBox, PlatformBox, YearFromBox, YearToBox, PriceFromBox, PriceToBox})
        box->setCurrentIndex(0);
    VideoCheck->setChecked(false);
}

TSearchHeader::TSearchHeader(QWidget *parent) : TExPanel(parent)
{
    setGeometry(0, 0, 400, 40);
}

void TSearchHeader::BackOnPaint(QWidget *sender, QPainter &canvas)
{
    TExPanel::BackOnPaint(sender, canvas);
    // A QRect made from two points includes both, so this band is 400 by 20 pixels, the lower half
    // of the strip.
    canvas.fillRect(QRect(QPoint(0, 20), QPoint(399, 39)), HeadingBandGray);

    QFont font = canvas.font();
    SetFontSize(font, 12);
    canvas.setFont(font);
    // HeadingLeft measures with the canvas's metrics, so the 12-point font must be set before this
    // line.
    TextOutShadow(canvas, HeadingLeft(canvas.fontMetrics()), 22, Heading, Qt::white);
}

std::vector<TAccessibleItem> TSearchHeader::PaintedItems() const
{
    // No painter exists here, so a sized copy of the widget's font stands in to give the same left
    // edge as the painting.
    QFont sized = font();
    SetFontSize(sized, 12);
    return {PaintedText(font(), 12, QPoint(HeadingLeft(QFontMetrics(sized)), 22), Heading)};
}

int TSearchHeader::HeadingLeft(const QFontMetrics &metrics)
{
    // Half the text's width left of x 200: a heading 90 pixels wide starts at 155. An odd width is
    // rounded down, so 91 gives 155 as well.
    return 200 - metrics.horizontalAdvance(Heading) / 2;
}

TSearchPage::TSearchPage(QWidget *mainWindow) : TScrollPage(mainWindow)
{
    panel_ = new TSearchPanel(Content());
    header_ = new TSearchHeader(Content());

    BackLabel = new TExLabel(header_);
    BackLabel->SetFontSize(10);
    BackLabel->SetCaption(QStringLiteral("タイトルに戻る"));
    BackLabel->move(0, 5);
    BackLabel->OnClick = [this](QObject *) { Raise(OnBackToTitle, this); };

    ConnectReported(panel_->RunButton, &QPushButton::clicked, this, [this] { Raise(OnSearch, this); });
    // Lets eventFilter see the edit box's keys before the box itself does.
    panel_->KeywordEdit->installEventFilter(this);

    // Gives the panels their first centred place; after this, resizeEvent keeps them there.
    ArrangePanels();
    SetPageHeight(400);

    // The same object as the panel's, not a second box. eventFilter compares against this pointer,
    // so Enter is recognised only once it is set.
    KeywordEdit = panel_->KeywordEdit;
}

// The filter is read as well as written: the caller must set FoldKana before the call, as it
// decides how the keyword is converted.
void TSearchPage::GetFilter(TFilterRec &filter) const
{
    // With kana folded the keyword's hiragana are read as katakana before it
    // becomes CP932, which has no ゔゕゖ but has their katakana.
    const QString typed = panel_->KeywordEdit->text();
    const QString keyword = filter.FoldKana ? QString::fromStdString(FoldKanaUtf8(typed.toStdString())) : typed;
    const std::optional<std::string> bytes = QStringToCp932(keyword);
    // Checked before the first write to filter, so a keyword that can't be converted leaves the
    // caller's filter as it was. The characters named are those of the keyword after folding: a
    // typed ゔ is reported only when FoldKana is off.
    if (!bytes) {
        throw TUserError(TMessage::KeywordWithoutCp932, {CharactersWithoutCp932Form(keyword)},
                         "the keyword has no CP932 form");
    }
    filter.Keyword = *bytes;
    filter.GenreFilter = panel_->GenreBox->currentIndex();
    filter.PlatformFilter = panel_->PlatformBox->currentIndex();
    // The same index means a different limit at each end, so the From boxes go through the lower
    // bounds and the To boxes through the upper ones.
    filter.PriceFrom = PriceLowerBounds(panel_->PriceFromBox->currentIndex());
    filter.PriceTo = PriceUpperBounds(panel_->PriceToBox->currentIndex());
    filter.YearFrom = YearLowerBounds(panel_->YearFromBox->currentIndex());
    filter.YearTo = YearUpperBounds(panel_->YearToBox->currentIndex());
    filter.VideoOnly = panel_->VideoCheck->isChecked();
}

void TSearchPage::TakeFocus()
{
    // While the keyboard is in use the keyword box opens for typing; for the
    // mouse the face stays at rest, holding the focus for the first key.
    if (FocusCuesShown())
        KeywordEdit->Activate();
    else
        KeywordEdit->FaceBox()->setFocus(Qt::OtherFocusReason);
}

void TSearchPage::Undo()
{
    KeywordEdit->undo();
    KeywordEdit->RefreshFace();
}

void TSearchPage::Copy()
{
    // Copying leaves the text unchanged, so the face needs no refresh here.
    KeywordEdit->copy();
}

void TSearchPage::Cut()
{
    KeywordEdit->cut();
    KeywordEdit->RefreshFace();
}

void TSearchPage::Paste()
{
    KeywordEdit->paste();
    KeywordEdit->RefreshFace();
}

void TSearchPage::resizeEvent(QResizeEvent *event)
{
    TScrollPage::resizeEvent(event);
    // The centring depends on the page's width, so each resize places the panels anew.
    ArrangePanels();
}

void TSearchPage::ArrangePanels()
{
    // The pointers are null until the constructor has made the panels, and a resize may come
    // before that. Only x is worked out again; y stays as the panel's own constructor set it.
    if (panel_)
        panel_->move(CentredRightOf(PanelAreaLeft, width(), panel_->width()), panel_->y());
    if (header_)
        header_->move(CentredRightOf(PanelAreaLeft, width(), header_->width()), header_->y());
}

bool TSearchPage::eventFilter(QObject *watched, QEvent *event)
{
    // The page also watches its other children (pointer notices).
    if (watched == KeywordEdit && event->type() == QEvent::KeyPress) {
        // The cast holds because the type was just checked to be KeyPress.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad; other keys go on to the base
        // class.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A handler that calls GetFilter can throw over the keyword, and no exception may pass
            // through Qt's event dispatch.
            ReportExceptions([this] { Raise(OnSearch, this); });
            return true;
        }
    }
    return TScrollPage::eventFilter(watched, event);
}
