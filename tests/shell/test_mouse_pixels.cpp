// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a mouse user sees stays as the pages draw it: the keyboard's marks
// and cursors stay out of sight while only the mouse is used. Every test
// here drives the window with the mouse alone.
#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"
#include "shell/ToolbarButton.h"
#include "tests/support/MainFormProbe.h"
#include "tests/support/PageDisc.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/ShownMainForm.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MousePixelsTest : public TShownMainFormTest {
protected:
    MousePixelsTest() : TShownMainFormTest(MakeDisc) {}

    // Two titles with a title picture, a front cover and a description long
    // enough that the detail page scrolls, and enough titles after them for
    // the list page to scroll.
    static void MakeDisc(const TPageDisc &onto)
    {
        std::string description;
        for (int line = 0; line < 14; ++line)
            description += "Line " + std::to_string(line) + "\r";
        std::vector<TRecordFields> titles;
        for (const char *name : {"First", "Second"}) {
            titles.push_back(Record(name, [&](TRecordFields &title) {
                title.Description = description;
                title.TitlePictureFile = std::string(name) + ".bmp";
                title.CoverFile = std::string(name) + ".jpg";
            }));
            onto.WritePicture(std::string(name) + ".bmp", TPageDisc::Encode(QSize(100, 80), Qt::darkBlue, "BMP"));
            onto.WritePicture(std::string(name) + ".jpg", TPageDisc::Encode(QSize(120, 90), Qt::darkRed, "JPG"));
        }
        for (int more = 0; more < 40; ++more)
            titles.push_back(Record("More " + std::to_string(more)));
        onto.LoadCatalog(titles);
    }

    // A focused control looks as it does without the focus.
    static void ExpectNoFocusMark(TExGraphicControl *control)
    {
        ASSERT_TRUE(control->hasFocus());
        const QImage shown = Grab(control);
        control->clearFocus();
        EXPECT_EQ(shown, Grab(control));
    }

    // A menu button's menu runs until it closes: `inside` acts on it from
    // within, once it shows.
    static void ClickMenuButton(TToolbarButton *button, const std::function<void(QMenu *)> &inside)
    {
        QMenu *menu = button->menu();
        QTest::mouseMove(button, QPoint(10, 10));
        QTimer::singleShot(0, menu, [menu, inside] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
            inside(menu);
            if (menu->isVisible()) {
                ADD_FAILURE() << "the menu stayed open";
                menu->hide();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCoreApplication::processEvents();
        ASSERT_FALSE(menu->isVisible());
    }

    static void ClickItem(QMenu *menu, QAction *item)
    {
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
    }

    void ShowAllTitles()
    {
        Click(probe.TitlePage()->StartLabel);
        Click(probe.SearchPage()->Panel()->RunButton);
        ASSERT_EQ(probe.PageIndex(), ListPageNumber);
    }

    static void Wheel(QWidget *widget, int delta)
    {
        const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }
};

TEST_F(MousePixelsTest, LinksGivenTheFocusByPageChangesShowNoMark)
{
    TExLabel *start = probe.TitlePage()->StartLabel;
    // A click on the page's background.
    Click(probe.TitlePage()->BackBox(), QPoint(40, 300));
    ExpectNoFocusMark(start);

    // Back to the title page by 前へ, and by タイトルに戻る.
    Click(probe.SearchButton());
    Click(probe.PrevButton());
    ExpectNoFocusMark(start);
    Click(probe.SearchButton());
    Click(probe.SearchPage()->BackLabel);
    ExpectNoFocusMark(start);

    // With the pointer on it, the underline is red from end to end.
    start->setFocus(Qt::OtherFocusReason);
    QTest::mouseMove(start, QPoint(5, 5));
    ASSERT_TRUE(start->Hover());
    const QImage hot = Grab(start);
    for (int x = 0; x < hot.width(); ++x)
        ASSERT_EQ(hot.pixelColor(x, hot.height() - 1), QColor(Qt::red)) << x;
}

TEST_F(MousePixelsTest, DetailPictureAndPackageLinkShowNoMark)
{
    Click(probe.TitlePage()->StartLabel);
    Click(probe.SearchPage()->Panel()->RunButton);
    Click(probe.SoftListPage()->RowsBox(), probe.SoftListPage()->TitleRectInRowsBox(0).center());
    ASSERT_EQ(probe.PageIndex(), DetailPageNumber);

    // The picture shows its own pixels, without a frame of any kind.
    TExImage *picture = probe.DetailPage()->Panel()->TitlePicture();
    QTest::mouseMove(probe.DetailPage()->viewport(), QPoint(5, 5));
    ASSERT_FALSE(picture->Hover());
    EXPECT_EQ(Grab(picture), picture->Bitmap().convertToFormat(QImage::Format_RGB32));
    auto *focused = dynamic_cast<TExGraphicControl *>(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    ExpectNoFocusMark(focused);

    Click(picture);
    ASSERT_EQ(probe.PageIndex(), PackagePageNumber);
    ExpectNoFocusMark(probe.BMPPage()->Panel()->GameInfoLabel());
}

TEST_F(MousePixelsTest, SearchLeavesEveryRowAtRestUnlessThePointerIsOnIt)
{
    Click(probe.TitlePage()->StartLabel);
    Click(probe.SearchPage()->Panel()->RunButton);
    ASSERT_EQ(probe.PageIndex(), ListPageNumber);
    TSoftListPage *list = probe.SoftListPage();
    EXPECT_EQ(list->HotRow(), -1);

    // Row 0's band: no red title or underline, no dotted mark.
    const QImage rows = Grab(list->RowsBox(), QRect(0, 0, list->RowsBox()->width(), 50));
    EXPECT_TRUE(InkBounds(rows, rows.rect(), [](QColor c) { return c == Qt::red; }).isEmpty());
    for (int x = 96; x < rows.width() - 3; ++x)
        ASSERT_EQ(rows.pixelColor(x, 1), QColor(Qt::white)) << x;

    // The same after the pointer's search: Enter from the keyword box the
    // mouse opened.
    Click(list->ResearchLabel);
    Click(probe.SearchPage()->KeywordEdit->FaceBox());
    QTest::keyClick(probe.SearchPage()->KeywordEdit, Qt::Key_Return);
    ASSERT_EQ(probe.PageIndex(), ListPageNumber);
    EXPECT_EQ(Grab(list->RowsBox(), QRect(0, 0, list->RowsBox()->width(), 50)), rows);
}

TEST_F(MousePixelsTest, ResearchShowsTheKeywordBoxAtRest)
{
    TExEdit *keyword = probe.SearchPage()->KeywordEdit;
    Click(probe.TitlePage()->StartLabel);
    EXPECT_TRUE(keyword->isHidden());
    Click(keyword->FaceBox());
    QTest::keyClicks(keyword, QStringLiteral("First"));
    Click(probe.SearchPage()->Panel()->RunButton);
    Click(probe.SoftListPage()->ResearchLabel);
    ASSERT_EQ(probe.PageIndex(), SearchPageNumber);

    // The face with its text, no caret, nothing selected.
    EXPECT_TRUE(keyword->isHidden());
    QWidget *panel = probe.SearchPage()->Panel();
    const QRect face = keyword->FaceBox()->geometry();
    const QImage shown = Grab(panel, face);
    keyword->hide();
    EXPECT_EQ(shown, Grab(panel, face));
}

TEST_F(MousePixelsTest, PageComingBackKeepsItsScrollPosition)
{
    Click(probe.TitlePage()->StartLabel);
    Click(probe.SearchPage()->Panel()->RunButton);
    Click(probe.SoftListPage()->RowsBox(), probe.SoftListPage()->TitleRectInRowsBox(0).center());
    ASSERT_EQ(probe.PageIndex(), DetailPageNumber);
    QScrollBar *bar = probe.DetailPage()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    for (int notch = 0; notch < 60; ++notch)
        Wheel(probe.DetailPage()->viewport(), -120);
    ASSERT_EQ(bar->value(), bar->maximum());
    const QImage bottom = Grab(probe.DetailPage()->viewport());

    Click(probe.NextButton());
    Click(probe.PrevButton());
    ASSERT_EQ(probe.PageIndex(), DetailPageNumber);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(Grab(probe.DetailPage()->viewport()), bottom);
}

TEST_F(MousePixelsTest, WheelScrollsAnOpenChoiceList)
{
    Click(probe.TitlePage()->StartLabel);
    TExComboBox *genre = probe.SearchPage()->Panel()->GenreBox;
    Click(genre);
    QAbstractItemView *list = genre->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QImage top = Grab(list->viewport());
    ASSERT_EQ(list->indexAt(QPoint(5, 5)).row(), 0);

    Wheel(list->viewport(), -120);
    EXPECT_GT(list->indexAt(QPoint(5, 5)).row(), 0);
    EXPECT_NE(Grab(list->viewport()), top);
    // The page behind stays where it was.
    EXPECT_EQ(probe.SearchPage()->verticalScrollBar()->value(), 0);
    genre->hidePopup();
}

TEST_F(MousePixelsTest, AMenuButtonIsAtRestOnceItsMenuHasClosedAndThePointerIsElsewhere)
{
    ShowAllTitles();
    QWidget *page = probe.SoftListPage()->viewport();
    const auto restsAfter = [&](TToolbarButton *button, const std::function<void(QMenu *)> &closing) {
        QTest::mouseMove(page, QPoint(300, 200));
        const QImage rest = Grab(button);
        QTest::mouseMove(button, QPoint(10, 10));
        ASSERT_NE(Grab(button), rest);  // hot
        ClickMenuButton(button, closing);
        QTest::mouseMove(page, QPoint(300, 200));
        EXPECT_EQ(Grab(button), rest);
    };
    // An item chosen.
    restsAfter(probe.ViewButton(), [&](QMenu *menu) { ClickItem(menu, probe.N3()); });
    EXPECT_TRUE(probe.N3()->isChecked());
    // A click outside the menu, which the window system hands to the menu.
    const auto clickOutside = [&](QMenu *) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          form.mapFromGlobal(page->mapToGlobal(QPoint(300, 200))));
    };
    restsAfter(probe.HelpButton(), clickOutside);
    restsAfter(probe.FileButton(), clickOutside);
}

TEST_F(MousePixelsTest, ViewItemsOpenedByTheMouseShowNoLettersWhichStillChoose)
{
    ShowAllTitles();
    const QStringList captions{QStringLiteral("機種順に並べ替え"), QStringLiteral("発売順に並べ替え"),
                               QStringLiteral("価格順に並べ替え"), QStringLiteral("ジャンル順に並べ替え")};
    for (const auto &[key, item] : {std::pair{Qt::Key_R, probe.N3()}, std::pair{Qt::Key_G, probe.N4()},
                                    std::pair{Qt::Key_D, probe.N2()}, std::pair{Qt::Key_P, probe.N1()}}) {
        QStringList shown;
        ClickMenuButton(probe.ViewButton(), [&, letter = key](QMenu *menu) {
            for (const QAction *action : menu->actions())
                shown << action->text();
            QTest::keyClick(menu, letter);
        });
        // The orders first, as described; the search's switches follow them.
        EXPECT_EQ(shown.mid(0, captions.size()), captions);
        EXPECT_EQ(shown.mid(captions.size()), QStringList({QString(), QStringLiteral("ひらがなとカタカナを区別しない"),
                                                           QStringLiteral("説明文も検索する")}));
        // The radio mark goes to the order chosen by its letter.
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
    }
}

TEST_F(MousePixelsTest, TheVersionWindowsButtonShowsNoOutlineUntilAKey)
{
    TCreditForm credit(&form);
    form.SetVersionWindow(&credit);
    // Bluish pixels: the style's focus and default outline.
    const auto outlined = [](const QImage &button) {
        return !InkBounds(button, button.rect(), [](QColor c) { return c.blue() > c.red() + 40; }).isEmpty();
    };
    bool atRest = true;
    bool afterKey = false;
    ClickMenuButton(probe.HelpButton(), [&](QMenu *menu) {
        QTimer::singleShot(0, &credit, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&credit));
            ASSERT_TRUE(credit.OKButton->hasFocus());
            atRest = outlined(Grab(credit.OKButton));
            QTest::keyClick(&credit, Qt::Key_Alt);
            afterKey = outlined(Grab(credit.OKButton));
            Click(credit.OKButton, QPoint(10, 10));
        });
        ClickItem(menu, probe.N5());
    });
    EXPECT_FALSE(atRest);
    EXPECT_TRUE(afterKey);
    EXPECT_FALSE(credit.isVisible());
}

TEST_F(MousePixelsTest, ANewSearchListsFromTheFirstRowAndAListComingBackKeepsItsPlace)
{
    ShowAllTitles();
    TSoftListPage *list = probe.SoftListPage();
    QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    const QImage top = Grab(list->viewport());
    for (int notch = 0; notch < 20; ++notch)
        Wheel(list->viewport(), -120);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // To a title and back.
    // The first title wholly in view.
    int row = 0;
    while (list->TitleRectInRowsBox(row).top() < 0)
        ++row;
    ASSERT_GT(row, 0);
    Click(list->RowsBox(), list->TitleRectInRowsBox(row).center());
    ASSERT_EQ(probe.PageIndex(), DetailPageNumber);
    Click(probe.PrevButton());
    ASSERT_EQ(probe.PageIndex(), ListPageNumber);
    EXPECT_EQ(bar->value(), scrolled);

    // The same search again, and another.
    Click(list->ResearchLabel);
    Click(probe.SearchPage()->Panel()->RunButton);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Grab(list->viewport()), top);
}

}  // namespace
