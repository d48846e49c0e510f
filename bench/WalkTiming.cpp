// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-walk-timing [DISC]: on the disc in that folder or disc image (the
// working directory without one), as the program is started, it walks the steps a new user takes and prints when each
// one was on the screen, in milliseconds:
//   first-page-painted-at  the wall clock (ms since the epoch) when the first
//                          page was painted: subtract the launch time
//   search      from pressing 検索 with untouched criteria to the painted list
//   sort-N1..4  from each View menu order to the repainted list
//   movie-start from a click on the first movie's play tag (of the first
//               title that has one) to its first frame painted
// Compare a large disc with the demo disc in the same run (median of
// interleaved runs): each step should cost a small factor at most.

#include "catalog/SoftUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "platform/MediaPlayer.h"
#include "shell/CatalogLoading.h"
#include "shell/MainFormUnit.h"
#include "toolkit/PlayButtonUnit.h"
#include "toolkit/ProgramStart.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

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
std::pair<int, int> FirstMovie()
{
    for (int i = 0; i < Softs.Count(); ++i) {
        const std::vector<std::string> names = MediaFileNames(Softs.Items(i).MediaFiles);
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
    const std::filesystem::path disc = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
    const auto opened = LoadDisc(Softs, disc);
    if (!opened)
        return 1;
    start.CreateDataModule();
    TMediaPlayer::SetNullAudio(true);  // the same for every run, whatever sound the machine has
    MainForm = new TMainForm(Softs, opened);
    {
        TPaintWait firstPage(MainForm->TitlePage->BackBox());
        MainForm->show();
        firstPage.Wait();
    }
    std::printf("first-page-painted-at %.1f\n", EpochMilliseconds());

    MainForm->ShowPage(SearchPageNumber);
    QCoreApplication::processEvents();
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point begin = Clock::now();
        TPaintWait listShown(MainForm->SoftListPage->RowsBox());
        QTest::mouseClick(MainForm->SearchPage->Panel()->RunButton, Qt::LeftButton);
        listShown.Wait();
        std::printf("search %.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - begin).count());

        int n = 1;
        for (QAction *order : {MainForm->N1, MainForm->N2, MainForm->N3, MainForm->N4}) {
            begin = Clock::now();
            TPaintWait repainted(MainForm->SoftListPage->RowsBox());
            order->trigger();
            repainted.Wait();
            std::printf("sort-N%d %.1f\n", n++,
                        std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }

        if (const auto [title, tag] = FirstMovie(); title >= 0) {
            MainForm->DetailPage->SetSoftNo(title);
            MainForm->ShowPage(DetailPageNumber);
            QCoreApplication::processEvents();
            TMediaPanel &media = *MainForm->DetailPage->Panel()->MediaPanel();
            begin = Clock::now();
            QTest::mouseClick(media.Buttons().at(static_cast<size_t>(tag)), Qt::LeftButton);
            while (!FrameOnShow(*media.Player()))
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            TPaintWait(media.BackBox()).Wait();
            std::printf("movie-start %.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
    }
    delete MainForm;
    return 0;
}
