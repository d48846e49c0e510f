// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftUnit.h"

#include "BackgroundWork.h"
#include "MemorySource.h"
#include "RegularFile.h"
#include "TitleListing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <utility>

TSofts Softs;

TRecordReadError::TRecordReadError(TProblem problem, const std::filesystem::path &path, int titleIndex,
                                   const std::string &reason, int error)
    : std::runtime_error("cannot read title " + std::to_string(titleIndex) + " again from catalog file " + path.string()
                         + ": " + reason),
      Problem(problem), Path(path), TitleIndex(titleIndex), Error(error)
{
}

namespace {

// The same title kept twice: every field alike, dates to the bit (a NaN
// date equals itself).
bool SameListedTitle(const TListedSoft &a, const TListedSoft &b)
{
    return a.Title == b.Title && a.NormalizedTitle == b.NormalizedTitle && a.GenreName == b.GenreName
           && a.Platform == b.Platform
           && std::bit_cast<uint64_t>(a.ReleaseDate) == std::bit_cast<uint64_t>(b.ReleaseDate) && a.Price == b.Price
           && a.PriceTax == b.PriceTax && a.Genre == b.Genre && a.HasCM == b.HasCM && a.HasDemo == b.HasDemo
           && a.HasGraph == b.HasGraph;
}

// Runs work on the catalog file, naming the file when it fails.
template <typename Work>
void NamingCatalogFile(const std::string &fileName, Work &&work)
{
    try {
        work();
    } catch (const std::runtime_error &error) {
        throw std::runtime_error("cannot read catalog file " + fileName + ": " + error.what());
    }
}

// Records are read in blocks of about 128 KiB: one call per record would
// cost a system call each, and a block this size is still in the
// processor's cache when its records are decoded.
constexpr size_t RecordsPerBlock = (size_t{128} << 10) / TSoft::RecordSize;

// Thrown when a reading is asked to stop: what it read is of no use.
struct TReadingStopped {};

// Hands the bytes of the records [first, end) of the source to
// decode(index, record), read into `block`. Positioned reads: threads share
// the source. A failure names the record, counted from 0. Between blocks it
// stops when asked to, throwing TReadingStopped.
template <typename Decode>
void ReadRecords(const TByteSource &source, size_t first, size_t end, const std::stop_token &stop,
                 std::vector<unsigned char> &block, Decode &&decode)
{
    for (size_t at = first; at < end; at += RecordsPerBlock) {
        if (stop.stop_requested())
            throw TReadingStopped();
        const size_t records = std::min(RecordsPerBlock, end - at);
        block.resize(records * TSoft::RecordSize);
        size_t read = 0;
        int error = 0;
        try {
            read = source.ReadAt(uint64_t{at} * TSoft::RecordSize, block.data(), block.size());
        } catch (const TFileError &failure) {
            error = failure.Error;
        }
        const size_t complete = read / TSoft::RecordSize;
        size_t i = 0;
        try {
            for (; i < complete; ++i)
                decode(at + i, block.data() + i * TSoft::RecordSize);
            if (complete < records)
                throw std::runtime_error(ShortRecordReason(error));
        } catch (const std::runtime_error &failure) {
            throw std::runtime_error("record " + std::to_string(at + i) + ": " + failure.what());
        }
    }
}

// The whole records of the source.
size_t RecordCount(const TByteSource &source)
{
    return static_cast<size_t>(source.Size() / TSoft::RecordSize);
}

// Hands what the catalog keeps of each title of the source to
// visit(part, index, title), reading the two halves of the source at once.
// The title's texts live until visit returns.
template <typename Visit>
void VisitListedTitles(const TByteSource &source, const std::stop_token &stop, Visit &&visit, size_t parts = 2)
{
    // A range is at least a block: a catalog of fewer than two blocks is
    // one part.
    const size_t count = RecordCount(source);
    const size_t n = std::clamp<size_t>(count / RecordsPerBlock, 1, std::max<size_t>(parts, 1));
    InParts(n, n, [&](size_t part) {
        const size_t first = count * part / n;
        const size_t end = count * (part + 1) / n;
        std::string folded;
        std::vector<unsigned char> block;
        ReadRecords(source, first, end, stop, block, [&](size_t index, const unsigned char *record) {
            visit(static_cast<int>(part), index, ListedTitleOf(record, folded));
        });
    });
}

// A scan's parts: a block of records each.
size_t ScanPartCount(size_t records)
{
    return (records + RecordsPerBlock - 1) / RecordsPerBlock;
}

// What the catalog keeps of every title of the source. Fails naming the
// file.
TTitleListing ReadListing(const TByteSource &source, const std::stop_token &stop = {})
{
    std::array<TTitleListing, 2> parts;  // VisitListedTitles' two parts
    parts[0].Reserve(RecordCount(source));
    NamingCatalogFile(source.Path().string(), [&] {
        VisitListedTitles(source, stop, [&parts](int part, size_t, const TListedSoft &title) {
            parts[static_cast<size_t>(part)].Append(title);
        });
    });
    parts[0].Join(std::move(parts[1]));
    parts[0].ClassTitles();
    return std::move(parts[0]);
}

// The nice value of a reading in the background (Linux keeps one per thread).
constexpr int BackgroundNice = 10;
// The longest a held reading waits for its release.
constexpr std::chrono::seconds LongestHold{3};

uint64_t NextLoadNumber()
{
    static std::atomic<uint64_t> loads = 0;
    return ++loads;
}

}  // namespace

// One load's titles: the source they are read again from, and what the
// catalog keeps of them, with the reading of that when it goes on after the
// load returned.
struct TSofts::TLoad {
    TLoad() = default;
    explicit TLoad(std::shared_ptr<const TByteSource> source)
        : Source(std::move(source)), Count(static_cast<int>(RecordCount(*Source))), Number(NextLoadNumber())
    {
    }

    std::shared_ptr<const TByteSource> Source;
    int Count = 0;
    uint64_t Number = 0;
    TTitleListing Listing;

    std::mutex Mutex;
    std::condition_variable ListingRead;
    std::atomic<bool> Listed = true;  // Listing is read, or its reading failed (Failure)
    std::exception_ptr Failure;
    // Stopped and joined first when the load goes. Its end publishes the
    // listing, or why it failed, under the mutex that waiters sleep on.
    TBackgroundJob Reading;
};

TSofts::TSofts() : load_(std::make_unique<TLoad>()) {}

TSofts::~TSofts() = default;

TSofts::TSofts(TSofts &&other)  // NOLINT(performance-noexcept-move-constructor): see the header
    : load_(std::exchange(other.load_, std::make_unique<TLoad>()))
{
}

TSofts &TSofts::operator=(TSofts &&other) noexcept
{
    load_.swap(other.load_);
    return *this;
}

// A FIFO would block the open for ever, a folder or a device holds no
// records: only a regular file is opened.
void TSofts::LoadFromFile(const std::string &fileName)
{
    LoadFromSource(std::make_shared<const TRegularFileSource>(fileName));
}

// The two halves of the catalog are read at once.
void TSofts::LoadFromSource(std::shared_ptr<const TByteSource> source)
{
    auto load = std::make_unique<TLoad>(std::move(source));
    load->Listing = ReadListing(*load->Source);
    load_ = std::move(load);
}

void TSofts::StartLoadFromSource(std::shared_ptr<const TByteSource> source, TLoadEnd ended, bool held)
{
    auto next = std::make_unique<TLoad>(std::move(source));
    next->Listed = false;
    load_ = std::move(next);  // a reading still going on stops first
    TLoad *const load = load_.get();
    auto listing = std::make_shared<TTitleListing>();
    TBackgroundJob::TWork read = [load, listing](const std::stop_token &stop) {
        *listing = ReadListing(*load->Source, stop);
    };
    TBackgroundJob::TEnd publish = [load, listing, ended = std::move(ended)](const std::exception_ptr &failure) {
        {
            const std::lock_guard lock(load->Mutex);
            load->Listing = std::move(*listing);
            load->Failure = failure;
            load->Listed = true;
        }
        load->ListingRead.notify_all();
        if (ended)
            ended(failure);
    };
    // Behind the thread that started it, which has a window to show: held
    // until the window is painted, or else at a lower priority, which the
    // reading's second thread inherits.
    load->Reading = held ? TBackgroundJob(std::move(read), std::move(publish), TBackgroundJob::THold{LongestHold})
                         : TBackgroundJob(std::move(read), std::move(publish), BackgroundNice);
}

std::function<void()> TSofts::ReadingRelease() const
{
    return load_->Reading.Releaser();
}

bool TSofts::Loading() const
{
    return !load_->Listed;
}

bool TSofts::WaitForListing() const
{
    TLoad &load = *load_;
    if (!load.Listed) {
        load.Reading.Release();  // a waiter holds nothing back any more
        std::unique_lock lock(load.Mutex);
        load.ListingRead.wait(lock, [&load] { return load.Listed.load(); });
    }
    return !load.Failure;
}

void TSofts::LoadFromStream(std::istream &stream)
{
    const std::istream::pos_type start = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::istream::pos_type end = stream.tellg();
    stream.seekg(start);
    if (!stream || start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1))
        throw std::runtime_error("the size of the catalog cannot be determined");
    std::string records(static_cast<size_t>(end - start) / TSoft::RecordSize * TSoft::RecordSize, '\0');
    errno = 0;
    stream.read(records.data(), static_cast<std::streamsize>(records.size()));
    const size_t read = static_cast<size_t>(stream.gcount());
    if (read < records.size())
        throw std::runtime_error("record " + std::to_string(read / TSoft::RecordSize) + ": "
                                 + ShortRecordReason(errno));
    LoadFromSource(std::make_shared<const TMemorySource>(std::move(records), "(stream)"));
}

void TSofts::ScanFile(const std::string &fileName, const TSoftPredicate &keep, const TTitleVisit &visit)
{
    ScanSource(TRegularFileSource(fileName), keep, visit);
}

// Every thread reads the block after the last one taken: the reads go
// through the file in order, as one reader's would (the kernel reads ahead
// of them), while their copying and the tests of the titles are shared out.
// Once a block has failed, no block after it is read: the failure told is
// that block's or an earlier one's, and a damaged disc is not read to its end.
bool TSofts::ScanSource(const TByteSource &source, const TSoftPredicate &keep, const TTitleVisit &visit,
                        const std::stop_token &stop, int threads)
{
    const size_t count = RecordCount(source);
    std::atomic<size_t> firstFailed = SIZE_MAX;
    try {
        NamingCatalogFile(source.Path().string(), [&] {
            InParts(ScanPartCount(count), static_cast<size_t>(std::max(threads, 1)), [&](size_t part) {
                if (part > firstFailed)
                    return;
                // A thread's blocks, one after another, in the same room.
                thread_local std::vector<unsigned char> block;
                const size_t first = part * RecordsPerBlock;
                try {
                    ReadRecords(source, first, std::min(first + RecordsPerBlock, count), stop, block,
                                [&](size_t index, const unsigned char *record) {
                                    const TListedSoft title = UnfoldedTitleOf(record);
                                    if (keep(title))
                                        visit(static_cast<int>(part), static_cast<int32_t>(index), title);
                                });
                } catch (...) {
                    size_t known = firstFailed;
                    while (part < known && !firstFailed.compare_exchange_weak(known, part)) {
                    }
                    throw;
                }
            });
        });
    } catch (const TReadingStopped &) {
        return false;
    }
    // The last blocks may all have been read at once, each on its thread,
    // with no block after them to stop before.
    return !stop.stop_requested();
}

int TSofts::ScanParts(const TByteSource &source)
{
    return static_cast<int>(ScanPartCount(RecordCount(source)));
}

int TSofts::ScanThreads()
{
    constexpr unsigned MostThreads = 8;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, MostThreads));
}

std::shared_ptr<const TByteSource> TSofts::Source() const
{
    return load_->Source;
}

int TSofts::Count() const
{
    return load_->Count;
}

// The record is decoded as at the load and compared with what the catalog
// kept of it: a file replaced or rewritten since gives no other title.
TSoft TSofts::Items(int index) const
{
    CheckIndex(index);
    const TByteSource &source = *load_->Source;
    std::array<unsigned char, TSoft::RecordSize> record;
    size_t read = 0;
    try {
        read = source.ReadAt(uint64_t(index) * TSoft::RecordSize, record.data(), record.size());
    } catch (const TFileError &error) {
        throw TRecordReadError(TRecordReadError::Unreadable, source.Path(), index, error.what(), error.Error);
    }
    if (read < record.size())
        throw TRecordReadError(TRecordReadError::Changed, source.Path(), index, "the file now ends before its record");
    TSoft soft;
    // Read whole by the load, a record that no longer decodes has changed;
    // before that, the catalog is broken there.
    const bool vouched = load_->Listed && !load_->Failure;
    try {
        soft.DecodeRecord(record.data());
        std::string folded;
        // While the titles are still being read, the record is as current as
        // theirs.
        if (vouched
            && !SameListedTitle(ListedTitleOf(record.data(), folded), load_->Listing[static_cast<size_t>(index)]))
            throw std::runtime_error("its record no longer holds the title read at the load");
    } catch (const std::runtime_error &error) {
        throw TRecordReadError(vouched ? TRecordReadError::Changed : TRecordReadError::Undecodable, source.Path(),
                               index, error.what());
    }
    return soft;
}

TListedSoft TSofts::Listed(int index) const
{
    CheckIndex(index);
    return Listing()[static_cast<size_t>(index)];
}

const TTitleListing &TSofts::Listing() const
{
    if (!WaitForListing())
        std::rethrow_exception(load_->Failure);
    return load_->Listing;
}

uint64_t TSofts::LoadNumber() const
{
    return load_->Number;
}

void TSofts::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("catalog index " + std::to_string(index) + " is outside the catalog of "
                                + std::to_string(Count()) + " titles");
}
