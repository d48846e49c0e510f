// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/BrowsingSession.h"

#include "platform/ScreenCursor.h"
#include "shell/DiscOpening.h"
#include "shell/SearchProgress.h"

#include <utility>

namespace {

template <typename Event, typename... Args>
void Tell(const Event &event, Args... args)
{
    if (event)
        event(args...);
}

}  // namespace

TBrowsingSession::TBrowsingSession(TSofts &catalog, std::shared_ptr<const TDisc> disc)
    : SearchDescriptions(
        [](const TSofts &softs, const TFilterRec &criteria) { return RunDescriptionSearch(nullptr, softs, criteria); }),
      catalog_(catalog), disc_(std::move(disc)), workList_(std::make_unique<TSoftList>(catalog))
{
}

TBrowsingSession::~TBrowsingSession() = default;

bool TBrowsingSession::WaitForCatalog() const
{
    if (!catalog_.Loading())
        return catalog_.WaitForListing();
    const TBusyCursor busy;
    return catalog_.WaitForListing();
}

// The title and search pages need no titles: they show while the catalog
// is still being read.
bool TBrowsingSession::ShowPage(TPageNumber page)
{
    if (page >= ListPageNumber && !WaitForCatalog())
        return false;
    const TPageNumber from = page_;
    page_ = page;
    Tell(OnPageChange, from, page);
    return true;
}

void TBrowsingSession::Back()
{
    if (page_ != TitlePageNumber)
        ShowPage(static_cast<TPageNumber>(page_ - 1));
}

void TBrowsingSession::Forward()
{
    if (page_ == DetailPageNumber)
        OpenPackage();
    else if (page_ != PackagePageNumber)
        ShowPage(static_cast<TPageNumber>(page_ + 1));
}

bool TBrowsingSession::Search(const TFilterRec &criteria)
{
    // Busy until the list is in front.
    const TBusyCursor busy;
    return Refill(criteria, TListEvent::Searched) && ShowPage(ListPageNumber);
}

bool TBrowsingSession::SearchAgain(const TFilterRec &criteria)
{
    return Refill(criteria, TListEvent::SearchedAgain);
}

bool TBrowsingSession::Refill(const TFilterRec &criteria, TListEvent event)
{
    if (!WaitForCatalog())
        return false;
    const TBusyCursor busy;
    if (!FilterWorkList(criteria))
        return false;
    Tell(OnListChange, event);
    return true;
}

bool TBrowsingSession::FilterWorkList(const TFilterRec &criteria)
{
    // Descriptions are read from the disc, with progress and a way out;
    // the list changes only once they are all read.
    if (criteria.InDescription && !criteria.Keyword.empty()) {
        const std::optional<std::vector<int32_t>> found = SearchDescriptions(catalog_, criteria);
        if (!found)
            return false;
        std::vector<bool> listed(static_cast<size_t>(catalog_.Count()));
        for (const int32_t index : *found)
            listed[static_cast<size_t>(index)] = true;
        const TListChanges refill(*workList_);
        workList_->Reset();
        workList_->FilterIndices([&listed](int32_t index) { return listed[static_cast<size_t>(index)]; });
    } else {
        // The list page sees the new list once, not every title on the way.
        const TListChanges refill(*workList_);
        workList_->Reset();
        // The criteria tested on every title, with the keyword folded once.
        workList_->Filter(TFilterMatcher(criteria));
    }
    criteria_ = criteria;
    return true;
}

void TBrowsingSession::Sort(TSoftOrdering ordering)
{
    const TBusyCursor busy;
    // The list's watcher keeps its followed title.
    workList_->Sort(ordering);
    Tell(OnListChange, TListEvent::Sorted);
}

void TBrowsingSession::ShowTitle(int32_t title)
{
    Tell(OnTitleChange, title);
    title_ = title;
}

void TBrowsingSession::OpenTitle(int32_t title)
{
    ShowTitle(title);
    ShowPage(DetailPageNumber);
}

bool TBrowsingSession::PrevTitle()
{
    return StepTo(workList_->PrevOf(title_));
}

bool TBrowsingSession::NextTitle()
{
    return StepTo(workList_->NextOf(title_));
}

bool TBrowsingSession::StepTo(int32_t title)
{
    if (title == -1)
        return false;
    ShowTitle(title);
    return true;
}

void TBrowsingSession::OpenPackage()
{
    Tell(OnPackageOpen, title_);
    ShowPage(PackagePageNumber);
}

void TBrowsingSession::ShowDisc(TOpenedDisc disc)
{
    Tell(OnDiscClose);  // the pages read the catalog and the working list replaced here
    workList_.reset();  // a sort of it still under way reads the catalog
    catalog_ = std::move(disc.Catalog);
    // The old disc goes with its last holder, now that its pages and its
    // catalog are gone.
    disc_ = std::move(disc.Disc);
    criteria_ = TFilterRec();
    workList_ = std::make_unique<TSoftList>(catalog_);
    title_ = 0;
    Tell(OnDiscOpen);
    ShowPage(TitlePageNumber);
}
