// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pages' painted parts as a screen reader finds them through QAccessible:
// the list rows, the count, the detail sheet, the covers, the title art.
#include "catalog/SoftList.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/PageAccessibility.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "platform/TextCodec.h"
#include "tests/support/PageTestSupport.h"
#include "toolkit/ExLabelUnit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Walks the pages' accessibility trees and compares names, roles, states and screen rectangles
// with what the pages show. The fixture installs the accessibility support once, builds a catalog
// of three titles by writing records out and loading them back, and gives each test a host and a
// disc opened on an empty folder. A test shows a page, takes its interfaces through Reader, and
// then changes the list, title or pictures and reads again to see that the answers follow the
// page.
QAccessibleInterface *Reader(QObject *object)
{
    // QAccessible keeps ownership of the interface, so callers must not delete it. The result is
    // null when the object has none.
    return QAccessible::queryAccessibleInterface(object);
}

std::vector<QString> ChildNames(QAccessibleInterface *parent)
{
    // Direct children in index order, so comparing the whole vector checks count and reading order
    // together.
    std::vector<QString> names;
    for (int i = 0; i < parent->childCount(); ++i)
        names.push_back(parent->child(i)->text(QAccessible::Name));
    return names;
}

class PageReadersTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, and so before any page is queried.
    static void SetUpTestSuite() { InstallAccessibility(); }

    // The pages read the catalog they are given: the program's one catalog
    // stays empty.
    static TSofts LoadTitles()
    {
        // The second title has neither date nor price, to bring out the words used for unknown
        // values.
        const struct {
            const char *title;
            int platform, genre;
            double date;
            int price;
        } titles[] = {{"テニス物語", 1, 3, DayCount(1990, 4, 1), 4800},
                      {"ゴルフ", 2, 5, 0, 0},
                      {"森", 7, 13, DayCount(1995, 12, 24), 12800}};
        std::vector<TRecordFields> records;
        for (const auto &t : titles) {
            // The reference is good until the next emplace_back, which may move the records.
            TRecordFields &record = records.emplace_back();
            record.Title = Sjis(t.title);
            record.Platform = t.platform;
            record.Genre = t.genre;
            record.ReleaseDate = t.date;
            record.Price = t.price;
            // Read as tax included; the third record is set to 0 below and reads as tax excluded.
            record.PriceTax = 1;
        }
        // Two names parted by a carriage return. The other records have none, so the list should
        // mention movies for this title alone.
        records[0].MediaFiles = "01.AVI\rOP.AVI";
        records[2].PriceTax = 0;
        records[0].Description = Sjis("一行目\r二行目");
        records[0].RomInfo = Sjis("8M");
        // Goes through the stored form, so the titles reach the pages by way of the catalog's own
        // loader.
        std::istringstream stream(BuildCatalog(records));
        TSofts titlesCatalog;
        titlesCatalog.LoadFromStream(stream);
        return titlesCatalog;
    }

    // Declared before the host, so it is destroyed after it and outlives what the host still
    // holds.
    const TSofts catalog = LoadTitles();
    TPageHost host{QSize(700, 400)};
    // Must stay above disc, whose initializer takes this folder's path.
    QTemporaryDir emptyDisc;  // no pictures
    const std::shared_ptr<const TDisc> disc = OpenDisc(emptyDisc.path().toStdString());
};

TEST_F(PageReadersTest, ListRowsReadAsListItemsMadeOnDemand)
{
    TSoftListPage *page = Shown(new TSoftListPage(&host, catalog));
    TSoftList list(catalog);
    page->SetList(list);
    QAccessibleInterface *rows = Reader(page->RowsBox());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->role(), QAccessible::List);
    // Stops the test here, as the lines below use the children without checking them for null.
    ASSERT_EQ(rows->childCount(), 3);

    QAccessibleInterface *first = rows->child(0);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("テニス物語"));
    // The details in words: platform, genre, price, date, movies.
    const QString platform1 = Cp932ToQString(PlatformNames[1]);
    // The parts are joined by an ideographic comma. Price 4800 gets a thousands separator and the
    // tax note, and the movie part comes last.
    EXPECT_EQ(first->text(QAccessible::Description),
              platform1 + QStringLiteral("、") + Cp932ToQString(GenreNames[3])
                  + QStringLiteral("、4,800円（税込）、1990年4月1日発売、映像あり"));
    // Price 0 and date 0 are put into words instead of being read as numbers, and no tax note
    // follows although PriceTax is 1. Without movies that part is left out.
    EXPECT_EQ(rows->child(1)->text(QAccessible::Description), Cp932ToQString(PlatformNames[2]) + QStringLiteral("、")
                                                                  + Cp932ToQString(GenreNames[5])
                                                                  + QStringLiteral("、価格未定、発売日未定"));
    EXPECT_EQ(rows->child(2)->text(QAccessible::Description),
              Cp932ToQString(PlatformNames[7]) + QStringLiteral("、") + Cp932ToQString(GenreNames[13])
                  + QStringLiteral("、12,800円（税別）、1995年12月24日発売"));
    // Accessible rectangles are in screen coordinates while the page gives the title's place
    // within the rows box, hence the mapping. The item covers the title, not the full row.
    EXPECT_EQ(first->rect(), QRect(page->RowsBox()->mapToGlobal(page->TitleRectInRowsBox(0).topLeft()),
                                   page->TitleRectInRowsBox(0).size()));
    const QPoint onSecond = rows->child(1)->rect().center();
    EXPECT_EQ(rows->childAt(onSecond.x(), onSecond.y()), rows->child(1));
    // A point inside the rows box but off the titles must hit no item.
    const QPoint besideTitle = page->RowsBox()->mapToGlobal(QPoint(20, 60));
    EXPECT_EQ(rows->childAt(besideTitle.x(), besideTitle.y()), nullptr);

    // The hot row reads as selected.
    EXPECT_FALSE(first->state().selected);
    // A move with no button held, which is plain hovering. It is sent directly, so the hot row can
    // be checked as soon as sendEvent returns.
    QMouseEvent move(QEvent::MouseMove, page->TitleRectInRowsBox(0).center(),
                     page->RowsBox()->mapToGlobal(page->TitleRectInRowsBox(0).center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page->RowsBox(), &move);
    ASSERT_EQ(page->HotRow(), 0);
    EXPECT_TRUE(first->state().selected);

    // Pressing a row opens its title.
    int32_t opened = -1;
    // Set before the press, since the action reports through this callback.
    page->OnSelectTitle = [&](QObject *, int32_t titleIndex) { opened = titleIndex; };
    rows->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 2);

    // A new list reads afresh: row 0 is now the other title.
    list.Filter([](const TListedSoft &title) { return title.Platform == 7; });
    // The filter leaves the third title alone, so row 0 changes from the first title to that one
    // and the count text reads 1.
    page->SetList(list);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), QStringLiteral("森"));
    // The count is the back box's single child; the rows are read through their own box.
    EXPECT_EQ(ChildNames(Reader(page->BackBox())), std::vector<QString>{QStringLiteral("検索結果 1 件")});
}

TEST_F(PageReadersTest, DetailSheetReadsItsHeadingTitleRowsAndDescription)
{
    TSoftList workList(catalog);
    TDetailPage *page = Shown(new TDetailPage(&host, catalog, workList, disc));
    QAccessibleInterface *sheet = Reader(page->Panel()->BackBox());
    const std::vector<QString> names = ChildNames(sheet);
    // Guards the fixed indexes below.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[0], QStringLiteral("ゲームインフォメーション"));
    EXPECT_EQ(names[1], QStringLiteral("テニス物語"));
    EXPECT_EQ(sheet->child(1)->role(), QAccessible::Heading);
    // Price and date share one entry here, and the date is written with slashes and leading zeros,
    // unlike in the list.
    EXPECT_TRUE(names[4].contains(QStringLiteral("4,800"))) << names[4].toStdString();
    EXPECT_TRUE(names[4].contains(QStringLiteral("1990/04/01")));
    EXPECT_EQ(names[5], QStringLiteral("8M"));
    // The stored carriage return is read out as a line feed.
    EXPECT_EQ(names[6], QStringLiteral("一行目\n二行目"));

    // The links read as links, the title links by what they do, in the
    // order they stand.
    EXPECT_EQ(Reader(page->PrevLabel())->role(), QAccessible::Link);
    EXPECT_EQ(Reader(page->ListLabel())->text(QAccessible::Name), QStringLiteral("リストに戻る"));
    EXPECT_EQ(Reader(page->PrevLabel())->text(QAccessible::Name), QStringLiteral("前のタイトルへ"));
    EXPECT_EQ(Reader(page->NextLabel())->text(QAccessible::Name), QStringLiteral("次のタイトルへ"));
    QAccessibleInterface *panel = Reader(page->Panel());
    // Gives the places of list, previous, slash and next among the panel's children.
    const std::vector<int> order = {
        panel->indexOfChild(Reader(page->ListLabel())), panel->indexOfChild(Reader(page->PrevLabel())),
        panel->indexOfChild(Reader(page->SlashLabel())), panel->indexOfChild(Reader(page->NextLabel()))};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << order[0] << order[1] << order[2] << order[3];
    // indexOfChild gives -1 for a stranger. With the order sorted, a first index of 0 or more
    // proves that all four are children.
    EXPECT_GE(order[0], 0);
    // The sheet is named after its title.
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("テニス物語"));
    EXPECT_EQ(Reader(page->SlashLabel())->role(), QAccessible::StaticText);
    // A mere separator between the links, so the keyboard must not stop on it.
    EXPECT_EQ(page->SlashLabel()->focusPolicy(), Qt::NoFocus);

    // The description reads line by line.
    QAccessibleTextInterface *description = sheet->child(6)->textInterface();
    ASSERT_NE(description, nullptr);
    int start = -1;
    int end = -1;
    EXPECT_EQ(description->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("一行目\n"));
    // The first call set end to 4, just past three characters and the line feed, and that is where
    // the second line starts. The offset is passed by value, so reusing end as an output is fine.
    EXPECT_EQ(description->textAtOffset(end, QAccessible::LineBoundary, &start, &end), QStringLiteral("二行目"));

    // Another title reads at once.
    page->SetSoftNo(1);
    EXPECT_EQ(sheet->child(1)->text(QAccessible::Name), QStringLiteral("ゴルフ"));
    EXPECT_EQ(panel->text(QAccessible::Name), QStringLiteral("ゴルフ"));
}

TEST_F(PageReadersTest, PackagePageNamesItsCoversByTheirCaptions)
{
    TBMPPage *page = Shown(new TBMPPage(&host, catalog, disc));
    // With no pictures on the disc the heading is all there is to read.
    EXPECT_EQ(ChildNames(Reader(page->Panel()->BackBox())),
              std::vector<QString>{QStringLiteral("パッケージインフォメーション")});

    // Set directly, so no picture files are needed. The two heights differ to tell the covers
    // apart.
    page->Panel()->FrontPicture = QImage(300, 200, QImage::Format_RGB32);
    page->Panel()->BackPicture = QImage(300, 150, QImage::Format_RGB32);
    QAccessibleInterface *panel = Reader(page->Panel()->BackBox());
    // The heading and one child for each cover.
    ASSERT_EQ(panel->childCount(), 3);
    EXPECT_EQ(panel->child(1)->text(QAccessible::Name), QStringLiteral("表紙"));
    EXPECT_EQ(panel->child(1)->role(), QAccessible::Graphic);
    EXPECT_EQ(panel->child(1)->rect(), QRect(page->Panel()->BackBox()->mapToGlobal(QPoint(50, 70)), QSize(300, 200)));
    EXPECT_EQ(panel->child(2)->text(QAccessible::Name), QStringLiteral("背表紙"));
    // The front cover ends at 70 + 200 = 270, so the back cover starts 30 below it, at the same
    // left edge.
    EXPECT_EQ(panel->child(2)->rect().topLeft(), page->Panel()->BackBox()->mapToGlobal(QPoint(50, 300)));
}

TEST_F(PageReadersTest, TitlePageReadsItsArtTitleAndStartLink)
{
    TTitlePage *page = Shown(new TTitlePage(&host));
    // The inner parentheses are needed because the commas in the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ(ChildNames(Reader(page->Panel()->BackBox())),
              (std::vector<QString>{QStringLiteral("Sorvanto大百科"), QStringLiteral("Sorvanto大百科"),
                                    QStringLiteral("(そるばんとだいひゃっか)")}));
    // The start link is read through its own interface, as it is not among the names painted on
    // the back box.
    EXPECT_EQ(Reader(page->StartLabel)->text(QAccessible::Name),
              QStringLiteral("検索を開始するには ここを押してください"));
}

}  // namespace
