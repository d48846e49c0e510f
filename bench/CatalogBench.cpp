// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-bench [--disc=DIR] [benchmark options]: the catalog at the scale
// of the disc in DIR (its DBFile; without one, 100,000 synthetic titles),
// each measurement beside the limit it is held against, or beside the same
// on the demo disc:
//   LoadFromFile         the catalog file loaded   vs LoadLimit_ReadFile, the same file
//                                                     read in large blocks     (goal: at most 2x)
//   LoadFromStream       loaded from a stream      vs LoadLimit_ReadBytes, the same bytes
//                        in memory                    read into memory
//   SearchFile (find)    searched unkept           vs LoadLimit_ReadFile
//   Search/Keyword, /Criteria, /Both               vs SearchLimit_BareScan, a bare substring
//                                                     scan of the folded titles (goal: at most 2x)
//   Search/All           every title found         vs Search/All_Demo, the demo disc's
//   Sort/X               a re-sort by X of every title to its whole order, from the order
//                        of the ordering before it in the View menu, vs Sort/X_Demo, the
//                        demo disc's, and vs SortLimit_StableSortKeys/X: std::stable_sort
//                        of the plain keys
//   SortRowsInView/X     the same until the rows a page shows first are known, the rest
//                        of the order still under way

#include "bench/SyntheticCatalog.h"
#include "catalog/Cp932.h"
#include "catalog/DescriptionSearch.h"
#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"
#include "catalog/Tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>

#include <unistd.h>

namespace {

constexpr int SyntheticTitleCount = 100000;

// The catalog file measured: the disc's, or synthetic titles written to a
// file once per run and removed at exit.
class TCatalogFile {
public:
    TCatalogFile() = default;
    TCatalogFile(const TCatalogFile &) = delete;
    TCatalogFile &operator=(const TCatalogFile &) = delete;
    ~TCatalogFile()
    {
        if (written_)
            std::filesystem::remove(path_);
    }

    void Use(const std::filesystem::path &path) { path_ = path; }
    std::string Path()
    {
        if (path_.empty()) {
            path_ = std::filesystem::temp_directory_path() / ("sorvanto-bench-" + std::to_string(getpid()));
            std::ofstream(path_, std::ios::binary) << SyntheticCatalog(SyntheticTitleCount, DemoDiscFileNames());
            written_ = true;
        }
        return path_.string();
    }

private:
    std::filesystem::path path_;
    bool written_ = false;
};

TCatalogFile MeasuredFile;

const std::string &CatalogBytes()
{
    static const std::string bytes = [] {
        std::ifstream file(MeasuredFile.Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return bytes;
}

int64_t CatalogSize()
{
    return static_cast<int64_t>(std::filesystem::file_size(MeasuredFile.Path()));
}

const TSofts &Catalog()
{
    static const TSofts catalog = [] {
        TSofts softs;
        softs.LoadFromFile(MeasuredFile.Path());
        return softs;
    }();
    return catalog;
}

const TSofts &DemoCatalog()
{
    static const TSofts catalog = [] {
        TSofts softs;
        softs.LoadFromFile(SORVANTO_DEMO_DISC "/DBFile");
        return softs;
    }();
    return catalog;
}

// An input stream over bytes already in memory, so that neither side of the
// load comparison pays for copying them into a stream first.
class TMemoryBuffer : public std::streambuf {
public:
    explicit TMemoryBuffer(const std::string &bytes)
    {
        char *begin = const_cast<char *>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        char *base = dir == std::ios_base::beg ? eback() : dir == std::ios_base::cur ? gptr() : egptr();
        const off_type target = (base - eback()) + offset;
        if (target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override
    {
        return seekoff(off_type(position), std::ios_base::beg, mode);
    }
};

void LoadFromFile(benchmark::State &state)
{
    const std::string path = MeasuredFile.Path();
    for (auto _ : state) {
        TSofts catalog;
        catalog.LoadFromFile(path);
        benchmark::DoNotOptimize(catalog.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * CatalogSize());
}
BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond);

// What cat does: the file in 128 KiB reads.
void LoadLimit_ReadFile(benchmark::State &state)
{
    const std::string path = MeasuredFile.Path();
    std::vector<char> block(128 * 1024);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        size_t total = 0;
        while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
            total += static_cast<size_t>(file.gcount());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * CatalogSize());
}
BENCHMARK(LoadLimit_ReadFile)->Unit(benchmark::kMillisecond);

// The load from memory and its limit, timed alike: each round reads a
// fresh stream over the catalog's bytes.
template <class Read>
void EachStream(benchmark::State &state, Read read)
{
    const std::string &bytes = CatalogBytes();
    for (auto _ : state) {
        TMemoryBuffer buffer(bytes);
        std::istream stream(&buffer);
        read(stream, bytes.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void LoadFromStream(benchmark::State &state)
{
    EachStream(state, [](std::istream &stream, size_t) {
        TSofts catalog;
        catalog.LoadFromStream(stream);
        benchmark::DoNotOptimize(catalog.Count());
    });
}
BENCHMARK(LoadFromStream)->Unit(benchmark::kMillisecond);

void LoadLimit_ReadBytes(benchmark::State &state)
{
    EachStream(state, [](std::istream &stream, size_t size) {
        std::unique_ptr<char[]> copy(new char[size]);
        stream.read(copy.get(), static_cast<std::streamsize>(size));
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(LoadLimit_ReadBytes)->Unit(benchmark::kMillisecond);

// The keyword is a word of some titles, typed in half width; the other
// criteria those of a search page left untouched.
TFilterRec Criteria(bool keyword, bool others)
{
    TFilterRec c;
    c.YearTo = 9999;
    c.PriceTo = 99999;
    if (keyword)
        c.Keyword = *Utf8ToCp932("ﾄﾞﾗｺﾞﾝ");
    if (others) {
        c.GenreFilter = 4;
        c.YearFrom = 1990;
        c.YearTo = 1995;
        c.PriceFrom = 3000;
        c.PriceTo = 9000;
        c.VideoOnly = true;
    }
    return c;
}

// The disc tool's find: the file searched without keeping it (on the scan's threads),
// beside LoadLimit/ReadFile.
void SearchFile(benchmark::State &state)
{
    const std::string path = MeasuredFile.Path();
    const TFilterMatcher matches(Criteria(true, false));
    std::atomic<int> found = 0;
    for (auto _ : state) {
        found = 0;
        TSofts::ScanFile(path, matches, [&found](int, int32_t, const TListedSoft &) { ++found; });
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found.load();
    state.SetBytesProcessed(int64_t(state.iterations()) * CatalogSize());
}
BENCHMARK(SearchFile)->Unit(benchmark::kMillisecond);

// The main window's search: the whole catalog filtered in catalog order.
void Search(benchmark::State &state, const TSofts &(*catalog)(), bool keyword, bool others)
{
    TSoftList list(catalog());
    const TFilterRec criteria = Criteria(keyword, others);
    for (auto _ : state) {
        list.Reset();
        list.Filter(TFilterMatcher(criteria));
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["found"] = list.Count();
}
BENCHMARK_CAPTURE(Search, All, Catalog, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, All_Demo, DemoCatalog, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, Keyword, Catalog, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, Criteria, Catalog, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, Both, Catalog, true, true)->Unit(benchmark::kMillisecond);

// The process's resident memory, from /proc/self/statm.
long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A search with hiragana and katakana alike: the keyword typed in hiragana,
// beside the same search of the demo disc.
void SearchFoldingKana(benchmark::State &state, const TSofts &(*catalog)())
{
    TSoftList list(catalog());
    TFilterRec criteria = Criteria(false, false);
    criteria.Keyword = *Utf8ToCp932("どらごん");
    criteria.FoldKana = true;
    for (auto _ : state) {
        list.Reset();
        list.Filter(TFilterMatcher(criteria));
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["found"] = list.Count();
}
BENCHMARK_CAPTURE(SearchFoldingKana, Catalog, Catalog)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchFoldingKana, Demo, DemoCatalog)->Unit(benchmark::kMillisecond);

// The main window's search that also looks in the descriptions: the
// catalog's records read again, beside LoadLimit/ReadFile. The resident
// memory it adds to the loaded catalog's is a counter.
void SearchDescriptions(benchmark::State &state)
{
    TFilterRec criteria = Criteria(true, false);
    criteria.InDescription = true;
    const long before = ResidentKiB();
    size_t found = 0;
    for (auto _ : state) {
        TDescriptionSearch search(Catalog(), criteria);
        found = search.Result()->size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["added_kB"] = static_cast<double>(ResidentKiB() - before);
    state.counters["catalog_kB"] = static_cast<double>(before);
    state.SetBytesProcessed(int64_t(state.iterations()) * CatalogSize());
}
BENCHMARK(SearchDescriptions)->Unit(benchmark::kMillisecond);

void SearchLimit_BareScan(benchmark::State &state)
{
    std::vector<std::string> titles;
    for (int i = 0; i < Catalog().Count(); ++i)
        titles.emplace_back(Catalog().Listed(i).NormalizedTitle);
    const std::string needle = *Utf8ToCp932("ドラゴン");
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string &title : titles)
            found += title.find(needle) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}
BENCHMARK(SearchLimit_BareScan)->Unit(benchmark::kMillisecond);

// The list of every title in the order of the ordering before this one
// in the View menu (the last one's for the first).
TSoftList OrderedBefore(const TSofts &catalog, TSoftOrdering ordering)
{
    const std::array<TSoftOrdering, 4> menu = {ComparePlatform, CompareReleaseDate, ComparePrice, CompareGenre};
    TSoftList list(catalog);
    list.Sort(menu[(static_cast<size_t>(ordering.Number()) + 3) % 4]);
    return list;
}

// A re-sort as the View menu gives it; reading an entry the page did not
// ask for ahead waits for the whole order.
void Sort(benchmark::State &state, const TSofts &(*catalog)(), TSoftOrdering ordering)
{
    const TSoftList start = OrderedBefore(catalog(), ordering);
    TSoftList list = start;
    for (auto _ : state) {
        state.PauseTiming();
        list = start;
        state.ResumeTiming();
        list.Sort(ordering);
        benchmark::DoNotOptimize(list.IndexAt(0));
    }
}
BENCHMARK_CAPTURE(Sort, Platform, Catalog, ComparePlatform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Platform_Demo, DemoCatalog, ComparePlatform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, ReleaseDate, Catalog, CompareReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, ReleaseDate_Demo, DemoCatalog, CompareReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Price, Catalog, ComparePrice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Price_Demo, DemoCatalog, ComparePrice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Genre, Catalog, CompareGenre)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Genre_Demo, DemoCatalog, CompareGenre)->Unit(benchmark::kMillisecond);

// What a page needs of a re-sort before it paints: the rows in view at the
// top of the list.
void SortRowsInView(benchmark::State &state, TSoftOrdering ordering)
{
    constexpr int RowsInView = 12;
    const TSoftList start = OrderedBefore(Catalog(), ordering);
    TSoftList list = start;
    for (auto _ : state) {
        state.PauseTiming();
        list = start;  // waits for the last sort
        state.ResumeTiming();
        list.Sort(ordering);
        list.Preview(0, RowsInView);
        for (int row = 0; row < RowsInView; ++row)
            benchmark::DoNotOptimize(list.IndexAt(row));
    }
}
BENCHMARK_CAPTURE(SortRowsInView, Platform, ComparePlatform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortRowsInView, ReleaseDate, CompareReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortRowsInView, Price, ComparePrice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortRowsInView, Genre, CompareGenre)->Unit(benchmark::kMillisecond);

template <typename Key>
void SortLimit_StableSortKeys(benchmark::State &state, Key TListedSoft::*member)
{
    std::vector<Key> keys;
    for (int i = 0; i < Catalog().Count(); ++i)
        keys.push_back(Catalog().Listed(i).*member);
    std::vector<Key> work;
    for (auto _ : state) {
        work = keys;
        std::stable_sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Platform, &TListedSoft::Platform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, ReleaseDate, &TListedSoft::ReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Price, &TListedSoft::Price)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Genre, &TListedSoft::Genre)->Unit(benchmark::kMillisecond);

}  // namespace

// --disc=DIR is ours; the rest is Google Benchmark's.
int main(int argc, char **argv)
{
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--disc=", 7) == 0)
            MeasuredFile.Use(std::filesystem::path(argv[i] + 7) / "DBFile");
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
