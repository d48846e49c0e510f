// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed of the catalog on 100,000 synthetic titles, each measurement beside
// the limit it is held against:
//   loading from a stream           vs reading the same bytes into memory (goal: at most 2x)
//   loading from a file             vs reading the same file in large blocks
//   searching a file unkept (find)  vs reading the same file in large blocks
//   searching (keyword, criteria,   vs a bare substring scan over the
//   both)                              already-normalised titles            (goal: at most 2x)
//   each of the four sorts          vs std::stable_sort of the plain keys   (goal: at most 1.5x)

#include "bench/SyntheticCatalog.h"
#include "catalog/Cp932.h"
#include "catalog/FilterRec.h"
#include "catalog/SoftUnit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>

#include <unistd.h>

namespace {

constexpr int TitleCount = 100000;

const std::string &CatalogBytes()
{
    static const std::string bytes = SyntheticCatalog(TitleCount, DemoDiscFileNames());
    return bytes;
}

const TSofts &Catalog()
{
    static const TSofts catalog = [] {
        TSofts softs;
        std::istringstream stream(CatalogBytes());
        softs.LoadFromStream(stream);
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

void LoadFromStream(benchmark::State &state)
{
    const std::string &bytes = CatalogBytes();
    for (auto _ : state) {
        TMemoryBuffer buffer(bytes);
        std::istream stream(&buffer);
        TSofts catalog;
        catalog.LoadFromStream(stream);
        benchmark::DoNotOptimize(catalog.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(LoadFromStream)->Unit(benchmark::kMillisecond);

void LoadLimit_ReadBytes(benchmark::State &state)
{
    const std::string &bytes = CatalogBytes();
    for (auto _ : state) {
        TMemoryBuffer buffer(bytes);
        std::istream stream(&buffer);
        std::unique_ptr<char[]> copy(new char[bytes.size()]);
        stream.read(copy.get(), bytes.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(LoadLimit_ReadBytes)->Unit(benchmark::kMillisecond);

// The catalog written to a file once per run, removed at exit.
const std::string &CatalogFile()
{
    static const struct TFile {
        std::string Path =
            (std::filesystem::temp_directory_path() / ("sorvanto-bench-" + std::to_string(getpid()))).string();
        TFile() { std::ofstream(Path, std::ios::binary) << CatalogBytes(); }
        ~TFile() { std::filesystem::remove(Path); }
    } file;
    return file.Path;
}

void LoadFromFile(benchmark::State &state)
{
    const std::string &path = CatalogFile();
    for (auto _ : state) {
        TSofts catalog;
        catalog.LoadFromFile(path);
        benchmark::DoNotOptimize(catalog.Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CatalogBytes().size()));
}
BENCHMARK(LoadFromFile)->Unit(benchmark::kMillisecond);

// What cat does: the file in 128 KiB reads.
void LoadLimit_ReadFile(benchmark::State &state)
{
    const std::string &path = CatalogFile();
    std::vector<char> block(128 * 1024);
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        size_t total = 0;
        while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0)
            total += static_cast<size_t>(file.gcount());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CatalogBytes().size()));
}
BENCHMARK(LoadLimit_ReadFile)->Unit(benchmark::kMillisecond);

// The keyword is a word of some titles, typed in half width.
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

// The disc tool's find: the file searched without keeping it (two threads,
// a part each), beside LoadLimit_ReadFile.
void SearchFile(benchmark::State &state)
{
    const std::string &path = CatalogFile();
    const TFilterMatcher matches(Criteria(true, false));
    std::array<int, 2> found{};
    for (auto _ : state) {
        found = {};
        TSofts::ScanFile(path, matches, [&found](int part, int32_t, const TSoft &) { ++found[size_t(part)]; });
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found[0] + found[1];
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(CatalogBytes().size()));
}
BENCHMARK(SearchFile)->Unit(benchmark::kMillisecond);

void Search(benchmark::State &state, bool keyword, bool others)
{
    TSoftList list(Catalog());
    const TFilterRec criteria = Criteria(keyword, others);
    for (auto _ : state) {
        list.Reset();
        list.Filter(TFilterMatcher(criteria));
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["found"] = list.Count();
}
BENCHMARK_CAPTURE(Search, Keyword, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, Criteria, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, Both, true, true)->Unit(benchmark::kMillisecond);

void SearchLimit_BareScan(benchmark::State &state)
{
    std::vector<std::string> titles;
    for (int i = 0; i < Catalog().Count(); ++i)
        titles.push_back(Catalog().Items(i).NormalizedTitle);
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

void Sort(benchmark::State &state, TSoftCompare compare)
{
    TSoftList list(Catalog());
    for (auto _ : state) {
        list.Reset();
        list.Sort(compare);
        benchmark::DoNotOptimize(list.IndexAt(0));
    }
}
BENCHMARK_CAPTURE(Sort, Platform, ComparePlatform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, ReleaseDate, CompareReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Price, ComparePrice)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sort, Genre, CompareGenre)->Unit(benchmark::kMillisecond);

template <typename Key>
void SortLimit_StableSortKeys(benchmark::State &state, Key TSoft::*member)
{
    std::vector<Key> keys;
    for (int i = 0; i < Catalog().Count(); ++i)
        keys.push_back(Catalog().Items(i).*member);
    std::vector<Key> work;
    for (auto _ : state) {
        work = keys;
        std::stable_sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Platform, &TSoft::Platform)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, ReleaseDate, &TSoft::ReleaseDate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Price, &TSoft::Price)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortLimit_StableSortKeys, Genre, &TSoft::Genre)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
