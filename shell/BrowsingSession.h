// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the user is browsing, apart from any window: the disc shown, its
// catalog, the working list a search left, its criteria, the page in front
// and the title the detail and package pages show. The window draws it and
// feeds it the user's wishes; the session tells it what changed.

#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"
#include "catalog/SoftUnit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDisc;
struct TOpenedDisc;

// The five pages, numbered in the order the window creates them.
enum TPageNumber : uint8_t { TitlePageNumber, SearchPageNumber, ListPageNumber, DetailPageNumber, PackagePageNumber };

// Why the working list changed.
enum class TListEvent : uint8_t {
    Searched,       // a new search: the list shows from its first row
    SearchedAgain,  // the list's criteria searched again in place
    Sorted,         // the same titles in another order
};

class TBrowsingSession {
public:
    // A search of the descriptions, as the window runs it (with progress and
    // a way out): the catalog indices found, in catalog order; none when the
    // user cancelled.
    using TFindInDescriptions =
        std::function<std::optional<std::vector<int32_t>>(const TSofts &catalog, const TFilterRec &criteria)>;

    // Over the catalog of the disc, on the title page, the working list every
    // title in catalog order; the catalog must outlive the session, which
    // replaces it with the catalog of another disc shown. Tells nobody yet.
    TBrowsingSession(TSofts &catalog, std::shared_ptr<const TDisc> disc);
    ~TBrowsingSession();
    TBrowsingSession(const TBrowsingSession &) = delete;
    TBrowsingSession &operator=(const TBrowsingSession &) = delete;

    const TSofts &Catalog() const { return catalog_; }
    const std::shared_ptr<const TDisc> &Disc() const { return disc_; }
    const TSoftList &WorkList() const { return *workList_; }
    // What the working list was found by; empty before any search.
    const TFilterRec &Criteria() const { return criteria_; }
    TPageNumber Page() const { return page_; }
    // The catalog index of the title the detail page shows (0 at first).
    int32_t Title() const { return title_; }

    // Waits, with the busy cursor, for the titles a load still reads; false
    // when their reading failed (the program then says why and ends).
    bool WaitForCatalog() const;

    // Brings the page to the front. The pages from the title list on wait
    // for a catalog still being read, as a search does; false when that
    // reading failed and nothing changed.
    bool ShowPage(TPageNumber page);
    // The page before and after the one in front, as the toolbar's 前へ and
    // 次へ: none before the title page or after the package page; from the
    // detail page on to the package of its title.
    void Back();
    void Forward();
    // Makes the working list the titles the criteria find and shows it from
    // its first row, with the busy cursor; false when the user cancelled a
    // search of the descriptions or the catalog's reading failed, the list
    // and the page then as they were.
    bool Search(const TFilterRec &criteria);
    // The same where the list shows, keeping its place (a switch of the
    // search turned on the title list).
    bool SearchAgain(const TFilterRec &criteria);
    // Sorts the working list, with the busy cursor; the list page keeps its
    // row cursor on its title.
    void Sort(TSoftOrdering ordering);
    // Shows catalog title `title` on the detail page.
    void OpenTitle(int32_t title);
    // The title before or after the one shown, in the working list's order;
    // false at the list's end (or for a title no longer listed), nothing
    // then changes.
    bool PrevTitle();
    bool NextTitle();
    // Shows the covers of the title shown.
    void OpenPackage();
    // Shows the disc in place of the one shown: its catalog replaces the
    // session's, and the working list and the criteria start afresh on the
    // title page, as at a start on it.
    void ShowDisc(TOpenedDisc disc);

    // How a search of the descriptions runs; by default without a window
    // over it.
    TFindInDescriptions SearchDescriptions;

    // The listeners. OnPageChange follows the page's change (Page() already
    // the new one). OnTitleChange and OnPackageOpen come before theirs: a
    // listener that throws (a title that cannot be read) leaves the title
    // and the page as they were. OnListChange follows a change of the
    // working list, which its own watcher saw first.
    std::function<void(TPageNumber from, TPageNumber to)> OnPageChange;
    std::function<void(int32_t title)> OnTitleChange;
    std::function<void(int32_t title)> OnPackageOpen;
    std::function<void(TListEvent event)> OnListChange;
    // Around a change of disc: before it, whatever reads the catalog or the
    // working list goes (the pages); after it, it is made anew over Catalog(),
    // WorkList() and Disc(). The title page then comes to the front.
    std::function<void()> OnDiscClose;
    std::function<void()> OnDiscOpen;

private:
    // Makes the working list the titles the criteria find; false when the
    // user cancelled a search of the descriptions, the list then as it was.
    bool FilterWorkList(const TFilterRec &criteria);
    // The same, waited for and told as the event.
    bool Refill(const TFilterRec &criteria, TListEvent event);
    void ShowTitle(int32_t title);
    // Shows the title when it is one (not -1).
    bool StepTo(int32_t title);

    TSofts &catalog_;
    std::shared_ptr<const TDisc> disc_;
    std::unique_ptr<TSoftList> workList_;
    TFilterRec criteria_;
    TPageNumber page_ = TitlePageNumber;
    int32_t title_ = 0;
};
