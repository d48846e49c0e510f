// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-walk-timing [--start-only | --description-search WORD] [DISC]: on the disc in that folder or disc image (the
// working directory without one), started as the program is, it walks the
// steps a new user takes, each after a pause as a user makes, and prints
// when each one was on the screen:
//   first-page-painted-at  the wall clock (ms since the epoch) when the first
//                          page was painted: subtract the launch time
//   catalog-read-at        the wall clock when the catalog's titles were read
//                          (not before the first page was painted)
//   rss-after-start-kb     the resident memory then
//   search                 ms from pressing 検索 with untouched criteria to the painted list
//   sort-N1..4             ms from each View menu order to the repainted list
//   detail-page            ms from choosing a title of the list to its painted
//                          detail page, the median of the first titles listed
//   package-page           ms from 次へ on that detail page to the painted package page
//   search-keyword         ms from pressing 検索 with the keyword テニス to the painted list
//   search-fold-kana       the same with the keyword てにす and ひらがなとカタカナを区別しない
//                          on (turned off again after)
//   movie-start            ms from a click on the first movie's play tag (of the
//                          first title that has one) to its first frame painted;
//                          skipped, and said so on standard error, when the disc
//                          lacks that movie or it cannot be played
// --start-only ends after the first two. --description-search WORD ends
// after rss-after-start-kb with
//   description-search     ms from 検索 for WORD, 「説明文も検索する」 turned on
//                          by its menu item, to the painted list
//   rss-after-description-search-kb  the resident memory a pause after that
// (the switch is kept in the settings: run it with a HOME of its own; see
// bench/description-search-vs-cat). bench/walk-vs-demo runs it on a disc
// and on the demo disc in turn and prints the ratios; bench/start-vs-floor
// runs it beside a bare Qt window.

#include "catalog/SoftUnit.h"
#include "pages/BMPPageUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/Disc.h"
#include "platform/MediaPlayer.h"
#include "shell/CatalogLoading.h"
#include "shell/MainFormUnit.h"
#include "shell/SearchOptions.h"
#include "shell/ToolbarButton.h"
#include "tests/hostile/Soak.h"
#include "tests/support/MainFormProbe.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/PlayButtonUnit.h"
#include "toolkit/ProgramStart.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Wall-clock milliseconds since the epoch, for comparing with the moment
// the process was launched (the kernel keeps its start only in 10 ms ticks).
double EpochMilliseconds()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Waits for the next paint of the widget.
class TPaintWait : public QObject {
public:
    explicit TPaintWait(QWidget *widget) { widget->installEventFilter(this); }
    void Wait()
    {
        while (!painted_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

// How long a user takes at least between two steps (finding the next menu
// item or title): what the program goes on with in the background after a
// paint is its own business by then, as it is for a user.
constexpr int PauseBetweenStepsMs = 100;

// Milliseconds from act() to the next paint of the widget, the program idle
// before.
double TimeToPaint(QWidget *widget, const std::function<void()> &act)
{
    QTest::qWait(PauseBetweenStepsMs);
    const Clock::time_point begin = Clock::now();
    TPaintWait painted(widget);
    act();
    painted.Wait();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Titles whose detail and package pages are opened: enough to even out
// their pictures, which differ in size from title to title.
constexpr int TitlesOpened = 15;

// True once the player has a frame on show at its display rectangle.
bool FrameOnShow(const TMediaPlayer &player)
{
    QImage corner(1, 1, QImage::Format_ARGB32);
    corner.fill(Qt::transparent);
    QPainter painter(&corner);
    painter.translate(-player.DisplayRect.topLeft());
    player.DrawFrame(painter);
    painter.end();
    return qAlpha(corner.pixel(0, 0)) != 0;
}

// The first title of the catalog with a movie, and the tag that plays it.
std::pair<int, int> FirstMovie(const TSofts &catalog)
{
    for (int i = 0; i < catalog.Count(); ++i) {
        const std::vector<std::string> names = MediaFileNames(catalog.Items(i).MediaFiles);
        for (size_t k = 0; k < names.size(); ++k)
            if (HasExtension(names[k], ".AVI"))
                return {i, static_cast<int>(k)};
    }
    return {-1, -1};
}

}  // namespace

int main(int argc, char **argv)
{
    TProgramStart start(argc, argv, TScreen::Desktop);
    const bool startOnly = argc > 1 && std::string(argv[1]) == "--start-only";
    if (startOnly)
        --argc, ++argv;
    QString describedWord;
    if (argc > 2 && std::string(argv[1]) == "--description-search") {
        describedWord = QString::fromLocal8Bit(argv[2]);
        argc -= 2, argv += 2;
    }
    const std::filesystem::path disc = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
    // The window over the catalog, as the program has them; the window goes
    // first.
    TSofts catalog;
    const auto opened = StartLoadingDisc(catalog, disc);
    if (!opened)
        return 1;
    start.CreateDataModule();
    TMediaPlayer::SetNullAudio(true);  // the same for every run, whatever sound the machine has
    const auto window = std::make_unique<TMainForm>(catalog, opened);
    const TMainFormProbe form(*window);
    {
        TPaintWait firstPage(form.TitlePage()->BackBox());
        window->show();
        firstPage.Wait();
    }
    std::printf("first-page-painted-at %.1f\n", EpochMilliseconds());
    if (!catalog.WaitForListing())
        return 1;
    std::printf("catalog-read-at %.1f\n", EpochMilliseconds());
    if (startOnly)
        return 0;
    std::printf("rss-after-start-kb %lld\n", static_cast<long long>(ResidentKiB()));

    window->ShowPage(SearchPageNumber);
    QCoreApplication::processEvents();
    TSoftListPage *list = form.SoftListPage();
    if (!describedWord.isEmpty()) {
        form.SearchOptions()->InDescriptionItem->trigger();
        form.SearchPage()->Panel()->KeywordEdit->setText(describedWord);
        std::printf("description-search %.1f\n", TimeToPaint(list->RowsBox(), [&form] {
                        QTest::mouseClick(form.SearchPage()->Panel()->RunButton, Qt::LeftButton);
                    }));
        // What the search leaves behind, once the program has settled as it
        // has for a user's next step.
        QTest::qWait(10 * PauseBetweenStepsMs);
        std::printf("rss-after-description-search-kb %lld\n", static_cast<long long>(ResidentKiB()));
        std::printf("titles-found %d\n", list->RowCount());
        return 0;
    }
    std::printf("search %.1f\n", TimeToPaint(list->RowsBox(), [&form] {
                    QTest::mouseClick(form.SearchPage()->Panel()->RunButton, Qt::LeftButton);
                }));
    int n = 1;
    for (QAction *order : {form.N1(), form.N2(), form.N3(), form.N4()})
        std::printf("sort-N%d %.1f\n", n++, TimeToPaint(list->RowsBox(), [order] { order->trigger(); }));

    std::vector<double> detail, package;
    for (int row = 0; row < std::min(TitlesOpened, list->RowCount()); ++row) {
        window->ShowPage(ListPageNumber);
        QCoreApplication::processEvents();
        detail.push_back(TimeToPaint(form.DetailPage()->Panel()->BackBox(),
                                     [list, row] { list->OnSelectTitle(list, list->TitleIndexOfRow(row)); }));
        package.push_back(TimeToPaint(form.BMPPage()->Panel()->BackBox(),
                                      [&form] { QTest::mouseClick(form.NextButton(), Qt::LeftButton); }));
    }
    if (!detail.empty()) {
        std::printf("detail-page %.2f\n", Median(detail));
        std::printf("package-page %.2f\n", Median(package));
    }

    // A search for a keyword, then for the same in hiragana with kana folded.
    const auto searchFor = [&](const char16_t *keyword) {
        window->ShowPage(SearchPageNumber);
        form.SearchPage()->KeywordEdit->setText(QString::fromUtf16(keyword));
        QCoreApplication::processEvents();
        return TimeToPaint(list->RowsBox(),
                           [&form] { QTest::mouseClick(form.SearchPage()->Panel()->RunButton, Qt::LeftButton); });
    };
    std::printf("search-keyword %.1f\n", searchFor(u"テニス"));
    form.SearchOptions()->FoldKanaItem->setChecked(true);
    std::printf("search-fold-kana %.1f\n", searchFor(u"てにす"));
    form.SearchOptions()->FoldKanaItem->setChecked(false);

    const auto [title, tag] = FirstMovie(catalog);
    if (title < 0) {
        std::fprintf(stderr, "movie-start skipped: no title names a movie\n");
        return 0;
    }
    const std::string movie = MediaFileNames(catalog.Items(title).MediaFiles).at(static_cast<size_t>(tag));
    if (opened->Open(TDiscFolder::Media, movie).State != TDiscFileState::Found) {
        std::fprintf(stderr, "movie-start skipped: %s is not on the disc\n", movie.c_str());
        return 0;
    }
    {
        form.DetailPage()->SetSoftNo(title);
        window->ShowPage(DetailPageNumber);
        QCoreApplication::processEvents();
        TMediaPanel &media = *form.DetailPage()->Panel()->MediaPanel();
        const Clock::time_point begin = Clock::now();
        QTest::mouseClick(media.Buttons().at(static_cast<size_t>(tag)), Qt::LeftButton);
        while (!FrameOnShow(*media.Player())) {
            if (media.Player()->Mode() != TMediaMode::Playing) {
                std::fprintf(stderr, "movie-start skipped: %s cannot be played\n", movie.c_str());
                return 0;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        TPaintWait(media.BackBox()).Wait();
        std::printf("movie-start %.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    return 0;
}
