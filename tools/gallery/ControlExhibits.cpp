// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's controls in each of their looks, rendered by the widgets
// themselves on an offscreen window.
#include "tools/gallery/Gallery.h"

#include "catalog/Tables.h"
#include "platform/Fonts.h"
#include "platform/TextCodec.h"
#include "toolkit/DMUnit.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/ExPanelUnit.h"
#include "toolkit/HouseColours.h"
#include "toolkit/PlayButtonUnit.h"
#include "toolkit/PointerCrossing.h"
#include "toolkit/ScrollPageUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

// A white window with the main window's font, shown and active offscreen.
class THost : public QWidget {
public:
    explicit THost(QSize size)
    {
        // Set on the window so that child widgets inherit the font unless they choose their own.
        setFont(WindowFont());
        FillWhite(*this);
        resize(size);
    }

    // Lets the pending show and activation events run before the grab. An exhibit that changes
    // focus or hover afterwards has to grab again, because the picture returned here predates the
    // change.
    QImage Shown()
    {
        show();
        activateWindow();
        QApplication::processEvents();
        return grab().toImage();
    }
};

// Hover comes from enter events sent by hand, with no real pointer involved. The leave events
// follow the grab while the labels still exist; they are sent for the normal look too, without an
// enter before them.
QImage Label(bool hovered)
{
    THost host(QSize(200, 40));
    auto *label = new TExLabel(&host);
    label->SetFontSize(10);
    label->SetCaption(QStringLiteral("再検索"));
    label->move(10, 10);
    auto *twoLines = new TExLabel(&host);
    twoLines->SetFontSize(10);
    twoLines->SetCaption(QStringLiteral("前のタイトル\r次のタイトルへ"));
    twoLines->move(80, 4);
    host.Shown();
    if (hovered) {
        SendPointerEnter(label);
        SendPointerEnter(twoLines);
    }
    QImage image = host.grab().toImage();
    SendPointerLeave(label);
    SendPointerLeave(twoLines);
    return image;
}

QImage LabelNormal()
{
    return Label(false);
}
QImage LabelHovered()
{
    return Label(true);
}

// Rows CM, Demo, Graph; columns normal, hovered, pressed, pressed and hovered.
QImage PlayButtonLooks()
{
    THost host(QSize(4 * 70 + 10, 3 * 30 + 10));
    for (int group = 0; group < 3; ++group)
        for (int look = 0; look < 4; ++look) {
            auto *button = new TPlayButton(&host);
            button->SetImageList(&DM->ImagePlay);
            // Each group has four consecutive images: CM starts at 0, Demo at 4, Graph at 8.
            button->ImageBase = 4 * group;
            button->move(10 + 70 * look, 10 + 30 * group);
            // The column number is read as two bits, hover the low one and pressed the high one: 2
            // is pressed only, 3 is both.
            button->SetHover(look % 2 == 1);
            button->SetDown(look >= 2);
        }
    QImage image = host.Shown();
    // Override cursors belong to the application and would outlast the host; this takes one off
    // their stack and does nothing if the stack is empty.
    QApplication::restoreOverrideCursor();
    return image;
}

QImage EditFace(bool editing)
{
    THost host(QSize(300, 70));
    auto *panel = new TExPanel(&host);
    auto *edit = new TExEdit(panel, 10, 30);
    edit->resize(200, edit->height());
    edit->setText(QStringLiteral("ゲーム ｹﾞｰﾑ Game"));
    host.Shown();
    if (editing) {
        edit->Activate();
        // Puts the caret after the three characters of ゲーム. It is set after Activate, so its place
        // does not depend on where Activate leaves it.
        edit->setCursorPosition(3);
    }
    return host.grab().toImage();
}

QImage EditFaceResting()
{
    return EditFace(false);
}
QImage EditFaceEditing()
{
    return EditFace(true);
}

QStringList Genres()
{
    return Cp932ToQStrings(GenreNames);
}

QStringList Platforms()
{
    return Cp932ToQStrings(PlatformNames);
}

// The search panel's boxes: genre (focused), platform, and a year range.
QImage ChoiceBoxesClosed()
{
    THost host(QSize(280, 150));
    auto *panel = new TExPanel(&host);
    // The items go in before the index, since an index with no item behind it selects nothing. The
    // year boxes pass a null list because they have no pictures.
    auto addBox = [&](int left, int top, int width, const TImageList *list, const QStringList &items, int current) {
        auto *box = new TExComboBox(panel);
        box->setGeometry(left, top, width, box->height());
        box->addItems(items);
        box->ImageList = list;
        box->setCurrentIndex(current);
        return box;
    };
    TExComboBox *genre = addBox(10, 10, 250, &DM->ImageGenre, Genres(), 3);
    addBox(10, 50, 250, &DM->ImagePlathome, Platforms(), 2);
    addBox(10, 90, 90, nullptr, {QStringLiteral("指定なし"), QStringLiteral("1990年")}, 1);
    addBox(130, 90, 90, nullptr, {QStringLiteral("指定なし"), QStringLiteral("1995年")}, 0);
    host.Shown();
    genre->setFocus();
    return host.grab().toImage();
}

// The open genre list drawn over its window where it drops.
QImage ChoiceBoxOpen()
{
    THost host(QSize(280, 240));
    auto *panel = new TExPanel(&host);
    auto *box = new TExComboBox(panel);
    box->setGeometry(10, 10, 250, box->height());
    box->addItems(Genres());
    box->ImageList = &DM->ImageGenre;
    box->setCurrentIndex(2);
    host.Shown();
    box->setFocus();
    box->showPopup();
    QApplication::processEvents();
    // The list opens in a window of its own, which grabbing the host leaves out. It is grabbed
    // separately and painted at its position translated through global coordinates: with the host
    // at (100, 100) and the list at (110, 140), it goes to (10, 40).
    QWidget *popup = box->view()->window();
    QImage image = host.grab().toImage();
    QPainter painter(&image);
    painter.drawImage(host.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    painter.end();
    box->hidePopup();
    return image;
}

// A page in a 500 × 300 window, longer than the window: strip, logo, bars.
QImage PageWithStripAndLogo()
{
    THost host(QSize(500, 300));
    auto *page = new TScrollPage(&host);
    auto *label = new TExLabel(page->Content());
    label->SetFontSize(10);
    label->SetCaption(QStringLiteral("タイトルに戻る"));
    label->move(160, 110);
    auto *panel = new TExPanel(page->Content());
    panel->setGeometry(160, 140, 300, 200);
    // Twice the window's height, so the page has to scroll; the panel, which ends at 340, runs
    // past the lower edge.
    page->SetPageHeight(600);
    return host.Shown();
}

// Built during static initialisation, before main. Only function pointers are stored here, and
// none may be called until the application and DM exist. The names become file names, so a
// duplicate would overwrite the earlier picture.
const TShelf Shelf{
    {QStringLiteral("label-normal"), &LabelNormal},
    {QStringLiteral("label-hovered"), &LabelHovered},
    {QStringLiteral("play-button-looks"), &PlayButtonLooks},
    {QStringLiteral("edit-face-resting"), &EditFaceResting},
    {QStringLiteral("edit-face-editing"), &EditFaceEditing},
    {QStringLiteral("choice-boxes-closed"), &ChoiceBoxesClosed},
    {QStringLiteral("choice-box-open"), &ChoiceBoxOpen},
    {QStringLiteral("page-with-strip-and-logo"), &PageWithStripAndLogo},
};

}  // namespace
