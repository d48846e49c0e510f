// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DescriptionSearch.h"

#include "ByteSource.h"

#include <stdexcept>
#include <utility>

namespace {

// Titles a thread tests before it adds them to the count the caller reads:
// the threads then seldom write the same counter.
constexpr size_t CountedTogether = 4096;

}  // namespace

// The job starts at the end of the body, once total_ and parts_ are ready, because its thread uses
// both through this.
TDescriptionSearch::TDescriptionSearch(const TSofts &catalog, const TFilterRec &criteria, TBackgroundJob::TEnd ended)
    : total_(static_cast<size_t>(catalog.Count()))
{
    std::shared_ptr<const TByteSource> source = catalog.Source();
    if (!source)
        throw std::logic_error("a description search needs a loaded catalog");
    // Sized before any thread runs: the scan then adds only to the inner vectors, and the outer
    // one never reallocates under another thread.
    parts_.resize(static_cast<size_t>(TSofts::ScanParts(*source)));
    // The job keeps its own copy of the criteria and a share in the source.
    job_ = TBackgroundJob(
        [this, source = std::move(source), criteria](const std::stop_token &stop) {
            const TFilterMatcher matches(criteria);
            completed_ = TSofts::ScanSource(
                *source,
                [&](const TListedSoft &title) {
                    thread_local size_t uncounted = 0;
                    if (++uncounted == CountedTogether) {
                        tested_ += uncounted;
                        uncounted = 0;
                    }
                    return matches(title);
                },
                [this](int part, int32_t titleIndex, const TListedSoft &) {
                    parts_[static_cast<size_t>(part)].push_back(titleIndex);
                },
                stop);
            // Each thread may end with up to 4095 titles not yet added, so a complete scan sets
            // the full count itself.
            if (completed_)
                tested_ = total_;
        },
        std::move(ended));
}

TDescriptionSearch::~TDescriptionSearch() = default;

void TDescriptionSearch::Cancel()
{
    job_.RequestStop();
}

std::optional<std::vector<int32_t>> TDescriptionSearch::Result()
{
    // Wait joins the job's thread, which makes completed_ and parts_ readable here without a lock.
    // A failure is rethrown before completed_ is looked at.
    if (const std::exception_ptr failure = job_.Wait())
        std::rethrow_exception(failure);
    if (!completed_)
        return std::nullopt;
    std::vector<int32_t> found;
    // Joining by part number, not by which thread finished first, keeps the order stable.
    for (const std::vector<int32_t> &part : parts_)
        found.insert(found.end(), part.begin(), part.end());
    return found;
}
