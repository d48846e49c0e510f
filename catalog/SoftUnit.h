// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The catalog: title records read from DBFile. The catalog keeps of each
// title what a search, the orderings and the list's rows read; the whole
// title is read again from its record when a page asks for it.

#include "Soft.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>

class TByteSource;
class TTitleListing;

using TSoftPredicate = std::function<bool(const TListedSoft &title)>;

// A title whose record cannot be read again as it was loaded: the disc
// cannot be read (Unreadable; Error holds errno where the system gave one),
// or the catalog file has changed or shrunk since (Changed). What() names
// the file, the catalog index and the reason.
class TRecordReadError : public std::runtime_error {
public:
    // Unreadable: the file cannot be read; Changed: the record no longer
    // holds what the load read from it; Undecodable: the record does not
    // decode, and no load has read it whole (the catalog is broken there).
    enum TProblem { Unreadable, Changed, Undecodable };

    TRecordReadError(TProblem problem, const std::filesystem::path &path, int titleIndex, const std::string &reason,
                     int error = 0);

    TProblem Problem;
    std::filesystem::path Path;
    int TitleIndex;
    int Error;
};

// The catalog: every title of DBFile, in file order.
class TSofts {
public:
    TSofts();
    ~TSofts();
    // The catalog moved from is empty (a load of its own, which allocates).
    TSofts(TSofts &&other);  // NOLINT(performance-noexcept-move-constructor)
    TSofts &operator=(TSofts &&other) noexcept;

    // Replaces the catalog with the records of the file; throws
    // std::runtime_error naming the path and the system's reason (a
    // TFileError when it is missing or not a regular file).
    void LoadFromFile(const std::string &fileName);
    // Replaces the catalog with the records of the source, as LoadFromFile
    // does with a file's, and keeps the source to read whole titles again.
    // A failure names the record (counted from 0, as catalog indices are);
    // the catalog is then left as it was.
    void LoadFromSource(std::shared_ptr<const TByteSource> source);
    // The same with the records from the stream's position on, which the
    // catalog keeps in memory to read whole titles again; a partial record at
    // the end is ignored.
    void LoadFromStream(std::istream &stream);
    // LoadFromSource with the kept titles read on threads of their own (held
    // back, or at a lower priority), so that a program can show itself
    // meanwhile: returns
    // once the records are counted. Count(), Items() and LoadNumber() answer
    // at once (Items without comparing the record with what the catalog
    // keeps); what reads the kept titles (Listed, Listing, and so a list's
    // Filter and Sort) waits until they are read. ended(failure) then runs on
    // a reading thread, with null or what the reading failed with (the
    // catalog's count stays; what reads the kept titles throws that). A load
    // begun anew, or the catalog's end, stops the reading without calling
    // ended. Held, the reading waits, using no processor, until its release
    // (ReadingRelease), WaitForListing() or a few seconds (more than a start
    // takes), and then runs at the priority of the thread that started it;
    // otherwise it runs at once, behind that thread (a lower priority).
    using TLoadEnd = std::function<void(std::exception_ptr failure)>;
    void StartLoadFromSource(std::shared_ptr<const TByteSource> source, TLoadEnd ended, bool held = false);
    // What ends the hold of the last load's reading, from any thread and at
    // any time: nothing once the reading is over or its catalog gone.
    std::function<void()> ReadingRelease() const;
    // True while the kept titles of the last load are still being read.
    bool Loading() const;
    // Waits until the kept titles of the last load are read; false when their
    // reading failed.
    bool WaitForListing() const;

    // Searches a catalog file without keeping it: the file is read once,
    // from its start to its end, in parts of consecutive records (a block of
    // them each) that `threads` threads take in turn, each the next part no
    // thread has taken. visit(part, titleIndex, title) sees each title of a
    // part that keep accepts, with its catalog index, in file order within
    // its part: the parts in order, 0 to ScanParts(source) - 1, give the
    // titles found in file order. keep and visit are called from the threads
    // at once. Fails as LoadFromFile does; the failure of the first record
    // that fails in file order is told, and no block after it is read.
    // The titles carry their descriptions (TListedSoft::Description) but no
    // folded title (NormalizedTitle is empty): most titles a search drops
    // need none, and TFilterMatcher folds those it looks in. Asked to stop,
    // the scan ends between blocks of records, or once the blocks being read
    // are, and returns false.
    using TTitleVisit = std::function<void(int part, int32_t titleIndex, const TListedSoft &title)>;
    static void ScanFile(const std::string &fileName, const TSoftPredicate &keep, const TTitleVisit &visit);
    static bool ScanSource(const TByteSource &source, const TSoftPredicate &keep, const TTitleVisit &visit,
                           const std::stop_token &stop = {}, int threads = ScanThreads());
    // The number of parts ScanSource visits the source's titles in.
    static int ScanParts(const TByteSource &source);
    // The threads a scan is worth: as many as the processor runs at once,
    // two at least, and no more than the reading of the memory they share
    // keeps busy.
    static int ScanThreads();

    int Count() const;
    // The whole title, read again from its record. Throws std::out_of_range
    // for an index outside 0..Count()-1, and TRecordReadError when the record
    // cannot be read, or no longer holds the title the catalog keeps.
    TSoft Items(int index) const;
    // What the catalog keeps of the title; throws std::out_of_range for an
    // index outside 0..Count()-1. Waits while the titles are being read.
    TListedSoft Listed(int index) const;
    // What the catalog keeps of every title, laid out for scanning; waits
    // while the titles are being read.
    const TTitleListing &Listing() const;
    // What the titles were read from, to read them again; null before the
    // first load.
    std::shared_ptr<const TByteSource> Source() const;
    // Different after every load, in every catalog: what is kept by catalog
    // index belongs to one load.
    uint64_t LoadNumber() const;

private:
    struct TLoad;

    // Throws std::out_of_range naming the index.
    void CheckIndex(int index) const;

    std::unique_ptr<TLoad> load_;
};

// The program's one catalog, loaded at start.
extern TSofts Softs;
