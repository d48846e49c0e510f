// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Speed of the title list page on the offscreen platform: a new list
// handed over and its rows in view painted, for 1,000 and 100,000 titles,
// beside the catalog's filter pass over the same titles as its limit. The
// page costs what the screen shows, so both sides should stay within a small
// factor at any count.
//   ListPage_SetListAndPaint/N        a page that measured nothing yet (start-up, first search)
//   ListPage_SetListAndRepaint/N      the same page again (every later search, every re-sort)
//   ListLimit_Filter/N                TSoftList::Filter with criteria that keep every title

#include "bench/SyntheticCatalog.h"
#include "catalog/FilterRec.h"
#include "catalog/SoftList.h"
#include "catalog/Tables.h"
#include "pages/SoftListPageUnit.h"
#include "platform/Fonts.h"
#include "toolkit/ProgramStart.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <sstream>

namespace {

constexpr int CatalogCount = 100000;

// The main window's page area, with the window's font.
std::unique_ptr<QWidget> PageArea()
{
    auto area = std::make_unique<QWidget>();
    area->setFont(WindowFont());
    area->resize(772, 440);
    area->show();
    // Nothing paints before the window is exposed.
    while (!area->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return area;
}

// The synthetic titles the pages list.
TSofts Catalog;

TSoftList FirstTitles(int count)
{
    TSoftList list(Catalog);
    list.SetCount(count);
    return list;
}

void ListPage_SetListAndPaint(benchmark::State &state)
{
    const TSoftList list = FirstTitles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QWidget> area = PageArea();
        auto *page = new TSoftListPage(area.get(), Catalog);
        page->show();
        state.ResumeTiming();
        page->SetList(list);
        area->repaint();
        state.PauseTiming();
        state.counters["titles measured"] = page->TitleMeasurements();
        area.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ListPage_SetListAndPaint)->Arg(1000)->Arg(CatalogCount)->Unit(benchmark::kMillisecond);

void ListPage_SetListAndRepaint(benchmark::State &state)
{
    const TSoftList list = FirstTitles(static_cast<int>(state.range(0)));
    std::unique_ptr<QWidget> area = PageArea();
    auto *page = new TSoftListPage(area.get(), Catalog);
    page->show();
    page->SetList(list);
    area->repaint();
    for (auto _ : state) {
        page->SetList(list);
        area->repaint();
    }
}
BENCHMARK(ListPage_SetListAndRepaint)->Arg(1000)->Arg(CatalogCount)->Unit(benchmark::kMillisecond);

void ListLimit_Filter(benchmark::State &state)
{
    TFilterRec untouched;
    untouched.YearFrom = YearLowerBounds(0);
    untouched.YearTo = YearUpperBounds(0);
    untouched.PriceFrom = PriceLowerBounds(0);
    untouched.PriceTo = PriceUpperBounds(0);
    TSoftList list(Catalog);
    for (auto _ : state) {
        list.Reset();
        list.SetCount(static_cast<int>(state.range(0)));
        list.Filter(TFilterMatcher(untouched));
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(ListLimit_Filter)->Arg(1000)->Arg(CatalogCount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TProgramStart start(argc, argv, TScreen::Offscreen);
    std::istringstream catalog(SyntheticCatalog(CatalogCount, DemoDiscFileNames()));
    Catalog.LoadFromStream(catalog);
    start.CreateDataModule();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
