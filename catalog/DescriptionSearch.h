// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A search of the catalog that also looks in the descriptions, which the
// catalog does not keep: its records are read again, once and in order, on
// threads of their own, while the caller shows its progress and may cancel.

#include "BackgroundWork.h"
#include "FilterRec.h"
#include "SoftUnit.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TDescriptionSearch {
public:
    // Starts the search of the catalog's records for the criteria; the
    // catalog must outlive the search. ended, when given, is told on the
    // search's thread once it has completed or failed (not when cancelled).
    TDescriptionSearch(const TSofts &catalog, const TFilterRec &criteria, TBackgroundJob::TEnd ended = {});
    // Stops a search still going on.
    ~TDescriptionSearch();
    TDescriptionSearch(const TDescriptionSearch &) = delete;
    TDescriptionSearch &operator=(const TDescriptionSearch &) = delete;

    bool Done() const { return job_.Done(); }
    // Titles tested so far, of Total().
    size_t Tested() const { return tested_; }
    size_t Total() const { return total_; }
    // Asks the search to stop; Result then answers none.
    void Cancel();
    // Waits for the end: the catalog indices of the titles found, in catalog
    // order; none when cancelled. Throws what the reading failed with.
    std::optional<std::vector<int32_t>> Result();

private:
    size_t total_;
    std::atomic<size_t> tested_ = 0;
    bool completed_ = false;                   // read once the job is done
    std::vector<std::vector<int32_t>> parts_;  // the titles found, by part
    // Last: it is stopped and waited for before what it writes goes.
    TBackgroundJob job_;
};
