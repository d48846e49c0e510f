// Speed of the catalog on 100,000 synthetic titles, each measurement beside
// the limit it is held against:
//   loading from a stream           vs reading the same bytes into memory (goal: at most 2x)
//   searching (keyword, criteria,   vs a bare substring scan over the
//   both)                              already-normalised titles            (goal: at most 2x)
//   each of the four sorts          vs std::stable_sort of the plain keys   (goal: at most 1.5x)

#include "catalog/Cp932.h"
#include "catalog/FilterRec.h"
#include "catalog/SoftUnit.h"
#include "tests/catalog/RecordBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <istream>
#include <memory>
#include <random>
#include <sstream>
#include <streambuf>

namespace {

constexpr int TitleCount = 100000;

// Words that discs of the time put into titles: katakana, kanji, kana in
// half width, Latin letters in either width, digits.
const char *const Words[] = {
    "テニス",       "ｻｯｶｰ",
    "ファイター",   "伝説",
    "ドラゴン",     "ｸｴｽﾄ",
    "の",           "大作戦",
    "ＲＰＧ",       "スーパー",
    "ﾊﾟｽﾞﾙ",        "麻雀",
    "学園",         "物語",
    "ＩＩ",         "3",
    "ＤＸ",         "Special",
    "エディション", "銀河",
    "英雄",         "ﾚｰｽ",
    "将棋",         "ｽﾀｼﾞｱﾑ",
    "魔法",         "少女",
    "ＶＳ",         "Ver.2",
    "完全版",       "ぷよ",
    "ゴルフ",       "野球",
    "'97",          "ＣＯＬＬＥＣＴＩＯＮ",
    "ﾛﾎﾞｯﾄ",        "戦記",
    "外伝",         "Ｘ",
    "ネオ",         "冒険",
};

std::string SyntheticTitle(std::mt19937 &random, const std::vector<std::string> &words)
{
    const size_t length = std::uniform_int_distribution<size_t>(10, 40)(random);
    std::string title;
    while (title.size() < length) {
        const std::string &word = words[random() % words.size()];
        if (title.size() + word.size() > 40)
            break;
        title += word;
    }
    while (title.size() < 10)
        title += "0";
    return title;
}

std::string SyntheticCatalog()
{
    std::vector<std::string> words;
    for (const char *word : Words)
        words.push_back(*Utf8ToCp932(word));
    const std::string description =
        *Utf8ToCp932("\\a剣と魔法の世界を舞台にした本格ＲＰＧ。\r\n仲間と共に伝説のドラゴンを倒せ！\\n全３０ステージ");
    std::mt19937 random(1998);
    std::string bytes;
    bytes.reserve(size_t(TitleCount) * 1508);
    const auto below = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    for (int i = 0; i < TitleCount; ++i) {
        TRecordFields f;
        f.Title = SyntheticTitle(random, words);
        f.Platform = 1 + below(7);
        f.ReleaseDate = below(20) == 0 ? 0 : 30317 + below(5844);  // 1983..1998
        f.Price = below(20) == 0 ? 0 : 1000 + 100 * below(118);
        f.PriceTax = below(2);
        f.Genre = 1 + below(13);
        f.PrevPrice = below(10) == 0 ? f.Price + 1000 : 0;
        f.PrevPriceTax = f.PriceTax;
        f.RomInfo = "8M ROM";
        f.Description = description;
        const int media = below(4);
        const char *names[] = {"OP.AVI", "10CM.AVI", "SHOT.BMP"};
        for (int m = 0; m < media; ++m)
            f.MediaFiles += std::string(m ? "\r\n" : "") + names[m];
        const std::string number = std::to_string(i);
        f.TitlePictureFile = std::string("T").append(number).append(".BMP");
        f.CoverFile = std::string("C").append(number).append(".JPG");
        f.BackCoverFile = std::string("B").append(number).append(".JPG");
        bytes += BuildRecord(f);
    }
    return bytes;
}

const std::string &CatalogBytes()
{
    static const std::string bytes = SyntheticCatalog();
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
