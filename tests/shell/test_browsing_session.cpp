// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browsing session without a window: what its navigation does to the
// working list, the criteria, the page and the title, and what it tells.

#include "shell/BrowsingSession.h"

#include "catalog/Tables.h"
#include "platform/Messages.h"
#include "shell/DiscOpening.h"
#include "tests/support/GatedSource.h"
#include "tests/support/PageTestSupport.h"
#include "tests/support/RecordBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TRecordFields Title(const std::string &utf8Title, int price, int platform = 1)
{
    TRecordFields title;
    title.Title = Sjis(utf8Title);
    title.Platform = platform;
    title.Genre = 3;
    title.Price = price;
    title.PriceTax = 1;
    return title;
}

TSofts Catalog(const std::vector<TRecordFields> &titles)
{
    TSofts catalog;
    std::istringstream stream(BuildCatalog(titles));
    catalog.LoadFromStream(stream);
    return catalog;
}

// The keyword, every other choice of the search page at any.
TFilterRec Keyword(const std::string &utf8)
{
    TFilterRec criteria;
    criteria.Keyword = Sjis(utf8);
    criteria.PriceTo = PriceUpperBounds(0);
    criteria.YearTo = YearUpperBounds(0);
    return criteria;
}

std::vector<int32_t> Listed(const TSoftList &list)
{
    const std::span<const int32_t> indices = list.Indices();
    return {indices.begin(), indices.end()};
}

class BrowsingSessionTest : public ::testing::Test {
protected:
    BrowsingSessionTest()
    {
        session.OnPageChange = [this](TPageNumber from, TPageNumber to) {
            told.push_back("page " + std::to_string(from) + ">" + std::to_string(to));
        };
        session.OnTitleChange = [this](int32_t title) {
            told.push_back("title " + std::to_string(title) + (failTitle == title ? " fails" : ""));
            if (failTitle == title)
                throw TUserError(QStringLiteral("読めません"), QString());
        };
        session.OnPackageOpen = [this](int32_t title) { told.push_back("package " + std::to_string(title)); };
        session.OnListChange = [this](TListEvent event) {
            const char *const names[] = {"searched", "searched again", "sorted"};
            told.push_back(std::string("list ") + names[static_cast<int>(event)] + " "
                           + std::to_string(session.WorkList().Count()));
        };
        session.OnDiscClose = [this] { told.push_back("disc close " + std::to_string(session.WorkList().Count())); };
        session.OnDiscOpen = [this] { told.push_back("disc open " + std::to_string(session.WorkList().Count())); };
        session.SearchDescriptions = [this](const TSofts &, const TFilterRec &criteria) {
            told.push_back("descriptions " + criteria.Keyword);
            return found;
        };
    }

    // What the listeners were told since the last look.
    std::vector<std::string> Told() { return std::exchange(told, {}); }

    TSofts catalog = Catalog({
        Title("テニス物語", 5800),    // 0
        Title("ゴルフ", 4800),        // 1
        Title("テニス大会", 3800),    // 2
        Title("野球", 4800, 2),       // 3
        Title("テニスの王", 4800, 2)  // 4
    });
    TBrowsingSession session{catalog, nullptr};
    std::vector<std::string> told;
    int32_t failTitle = -1;
    std::optional<std::vector<int32_t>> found;
};

TEST_F(BrowsingSessionTest, StartsOnTheTitlePageWithEveryTitleAndTellsNothing)
{
    EXPECT_EQ(session.Page(), TitlePageNumber);
    EXPECT_EQ(session.Title(), 0);
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(session.Criteria().Keyword.empty());
    EXPECT_EQ(&session.Catalog(), &catalog);
    EXPECT_TRUE(Told().empty());
}

TEST_F(BrowsingSessionTest, ASearchListsWhatItFindsThenShowsTheList)
{
    ASSERT_TRUE(session.ShowPage(SearchPageNumber));
    EXPECT_EQ(Told(), (std::vector<std::string>{"page 0>1"}));

    EXPECT_TRUE(session.Search(Keyword("テニス")));
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(session.Criteria().Keyword, Sjis("テニス"));
    EXPECT_EQ(session.Page(), ListPageNumber);
    // The list has changed before the page shows it.
    EXPECT_EQ(Told(), (std::vector<std::string>{"list searched 3", "page 1>2"}));

    // Searched again in place, the list page stays where it is.
    TFilterRec criteria = session.Criteria();
    criteria.PlatformFilter = 2;
    EXPECT_TRUE(session.SearchAgain(criteria));
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{4}));
    EXPECT_EQ(session.Criteria().PlatformFilter, 2);
    EXPECT_EQ(Told(), (std::vector<std::string>{"list searched again 1"}));
}

TEST_F(BrowsingSessionTest, ADescriptionSearchListsItsFindsAndOneCancelledChangesNothing)
{
    session.ShowPage(SearchPageNumber);
    session.Search(Keyword("テニス"));
    Told();
    TFilterRec inDescriptions = Keyword("芝");
    inDescriptions.InDescription = true;

    // Cancelled: the list, the criteria and the page as they were.
    EXPECT_FALSE(session.Search(inDescriptions));
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(session.Criteria().Keyword, Sjis("テニス"));
    EXPECT_EQ(session.Page(), ListPageNumber);
    EXPECT_EQ(Told(), (std::vector<std::string>{"descriptions " + Sjis("芝")}));

    found = std::vector<int32_t>{1, 3};
    EXPECT_TRUE(session.Search(inDescriptions));
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(session.Criteria().InDescription);
    EXPECT_EQ(Told(), (std::vector<std::string>{"descriptions " + Sjis("芝"), "list searched 2", "page 2>2"}));

    // Without a keyword the descriptions are not read.
    inDescriptions.Keyword.clear();
    EXPECT_TRUE(session.Search(inDescriptions));
    EXPECT_EQ(session.WorkList().Count(), 5);
    EXPECT_EQ(Told(), (std::vector<std::string>{"list searched 5", "page 2>2"}));
}

TEST_F(BrowsingSessionTest, OpeningATitleShowsItOnTheDetailPageAndOneUnreadableChangesNothing)
{
    session.Search(Keyword("テニス"));
    Told();
    session.OpenTitle(2);
    EXPECT_EQ(session.Title(), 2);
    EXPECT_EQ(session.Page(), DetailPageNumber);
    EXPECT_EQ(Told(), (std::vector<std::string>{"title 2", "page 2>3"}));

    // Back on the list, a title that cannot be read leaves it there.
    session.ShowPage(ListPageNumber);
    Told();
    failTitle = 4;
    EXPECT_THROW(session.OpenTitle(4), TUserError);
    EXPECT_EQ(session.Title(), 2);
    EXPECT_EQ(session.Page(), ListPageNumber);
    EXPECT_EQ(Told(), (std::vector<std::string>{"title 4 fails"}));
}

TEST_F(BrowsingSessionTest, StepsGoThroughTheListInItsOrderAndStopAtItsEnds)
{
    session.Search(Keyword("テニス"));  // 0, 2, 4
    session.OpenTitle(0);
    Told();

    EXPECT_FALSE(session.PrevTitle());  // the first
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(session.NextTitle());
    EXPECT_TRUE(session.NextTitle());
    EXPECT_EQ(session.Title(), 4);
    EXPECT_FALSE(session.NextTitle());  // the last
    EXPECT_EQ(session.Title(), 4);
    EXPECT_TRUE(session.PrevTitle());
    EXPECT_EQ(session.Title(), 2);
    EXPECT_EQ(session.Page(), DetailPageNumber);
    EXPECT_EQ(Told(), (std::vector<std::string>{"title 2", "title 4", "title 2"}));

    // A step to a title that cannot be read stays on the one shown.
    failTitle = 0;
    EXPECT_THROW(session.PrevTitle(), TUserError);
    EXPECT_EQ(session.Title(), 2);

    // A title the list no longer holds has no neighbours in it.
    TFilterRec criteria = session.Criteria();
    criteria.PlatformFilter = 2;
    session.SearchAgain(criteria);  // 4
    Told();
    EXPECT_FALSE(session.NextTitle());
    EXPECT_FALSE(session.PrevTitle());
    EXPECT_TRUE(Told().empty());
}

TEST_F(BrowsingSessionTest, ASortKeepsTheTitleShownAndStepsFollowTheNewOrder)
{
    session.ShowPage(ListPageNumber);
    session.OpenTitle(1);  // ゴルフ, 4800
    Told();

    session.Sort(ComparePrice);  // 2 (3800), 1, 3, 4 (4800), 0 (5800)
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{2, 1, 3, 4, 0}));
    EXPECT_EQ(session.Title(), 1);
    EXPECT_EQ(session.Page(), DetailPageNumber);
    EXPECT_TRUE(session.NextTitle());
    EXPECT_EQ(session.Title(), 3);
    EXPECT_TRUE(session.PrevTitle());
    EXPECT_TRUE(session.PrevTitle());
    EXPECT_EQ(session.Title(), 2);
    EXPECT_FALSE(session.PrevTitle());
    EXPECT_EQ(Told(), (std::vector<std::string>{"list sorted 5", "title 3", "title 1", "title 2"}));
    // The criteria stay those of the search.
    EXPECT_TRUE(session.Criteria().Keyword.empty());
}

TEST_F(BrowsingSessionTest, BackAndForwardStepThroughThePagesToThePackageOfTheTitleShown)
{
    session.Back();  // none before the title page
    EXPECT_EQ(session.Page(), TitlePageNumber);
    session.Forward();
    session.Forward();
    session.Forward();
    EXPECT_EQ(session.Page(), DetailPageNumber);
    session.Forward();
    session.Forward();  // none after the package page
    EXPECT_EQ(session.Page(), PackagePageNumber);
    session.Back();
    EXPECT_EQ(session.Page(), DetailPageNumber);
    EXPECT_EQ(Told(),
              (std::vector<std::string>{"page 0>1", "page 1>2", "page 2>3", "package 0", "page 3>4", "page 4>3"}));

    session.OpenTitle(3);
    session.OpenPackage();
    EXPECT_EQ(session.Page(), PackagePageNumber);
    EXPECT_EQ(Told(), (std::vector<std::string>{"title 3", "page 3>3", "package 3", "page 3>4"}));
}

TEST_F(BrowsingSessionTest, AnotherDiscStartsAfreshOnTheTitlePage)
{
    session.Search(Keyword("テニス"));
    session.OpenTitle(4);
    session.Sort(ComparePrice);
    Told();

    TOpenedDisc other{nullptr, Catalog({Title("一", 1000), Title("二", 2000)})};
    session.ShowDisc(std::move(other));
    EXPECT_EQ(session.Catalog().Count(), 2);
    EXPECT_EQ(&session.Catalog(), &catalog);
    EXPECT_EQ(Listed(session.WorkList()), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(session.Criteria().Keyword.empty());
    EXPECT_EQ(session.Title(), 0);
    EXPECT_EQ(session.Page(), TitlePageNumber);
    // What reads the old list goes while it stands; the new pages come over
    // the new one, then the title page shows.
    EXPECT_EQ(Told(), (std::vector<std::string>{"disc close 3", "disc open 2", "page 3>0"}));
}

// While a load still reads the titles, the pages that need them wait; a
// reading that failed leaves the page in front and tells nothing.
TEST(BrowsingSessionWhileLoading, ThePagesThatNeedTheTitlesAreNotShownWhenTheirReadingFailed)
{
    TRecordFields badGenre = Title("壊れた", 4800);
    badGenre.Genre = 20;  // no genre text and no table entry
    auto source = std::make_shared<TGatedSource>(BuildCatalog({Title("テニス物語", 4800), badGenre}));
    TSofts catalog;
    catalog.StartLoadFromSource(source, {});
    TBrowsingSession session(catalog, nullptr);
    int told = 0;
    session.OnPageChange = [&told](TPageNumber, TPageNumber) { ++told; };
    session.OnListChange = [&told](TListEvent) { ++told; };

    EXPECT_TRUE(session.ShowPage(SearchPageNumber));  // needs no titles
    source->Open();
    EXPECT_FALSE(session.ShowPage(ListPageNumber));
    EXPECT_FALSE(session.Search(Keyword("テニス")));
    EXPECT_FALSE(session.WaitForCatalog());
    EXPECT_EQ(session.Page(), SearchPageNumber);
    EXPECT_EQ(told, 1);
}

}  // namespace
