// sorvanto-walk-timing [DISC_FOLDER]: on the disc in that folder (the working
// directory without one), as the program is started, it walks the steps a new user takes and prints when each one was
// on the screen, in milliseconds:
//   first-page-painted-at  the wall clock (ms since the epoch) when the first
//                          page was painted: subtract the launch time
//   search      from pressing 検索 with untouched criteria to the painted list
//   sort-N1..4  from each View menu order to the repainted list
// Compare a large disc with the demo disc in the same run (median of
// interleaved runs): each step should cost a small factor at most.

#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "pages/TitlePageUnit.h"
#include "shell/CatalogLoading.h"
#include "shell/MainFormUnit.h"
#include "toolkit/ProgramStart.h"

#include <QAction>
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

}  // namespace

int main(int argc, char **argv)
{
    TProgramStart start(argc, argv, TScreen::Desktop);
    const std::filesystem::path disc = argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
    if (!StartCatalogLoad((disc / "DBFile").string()))
        return 1;
    start.CreateDataModule();
    MainForm = new TMainForm(Softs, disc);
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
    }
    delete MainForm;
    return 0;
}
