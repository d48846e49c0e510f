// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowDriver.h"

#include "catalog/SoftUnit.h"
#include "pages/DetailPageUnit.h"
#include "pages/MediaPanelUnit.h"
#include "pages/SearchPageUnit.h"
#include "pages/SoftListPageUnit.h"
#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/OpenDisc.h"
#include "shell/CreditFormUnit.h"
#include "shell/MainFormUnit.h"
#include "shell/ProgramWindows.h"
#include "shell/ToolbarButton.h"
#include "tests/support/MainFormProbe.h"
#include "toolkit/ExEditUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PlayButtonUnit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <stdexcept>

// Stands in for the user at the main window and for the error message box. TProgram loads the
// catalog into the shared Softs, creates the windows and turns each action into mouse events on
// widgets found through a fresh probe. TErrorLog collects what those actions report, so it has to
// exist before the program whose start-up errors are wanted. Search and Select tell by their
// result whether the expected page was reached.
TErrorLog::TErrorLog()
{
    SetErrorReportSink([this](const QString &message) { messages_.push_back(message); });
    watchdog_.setInterval(50);
    // The timer also fires inside a modal window's own event loop, so it can end a call that is
    // blocked there. One window is closed per tick; a modal beneath it waits for the next. The
    // title is taken before close(), which may delete the window.
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            strayModals_.push_back(modal->windowTitle());
            modal->close();
        }
    });
    watchdog_.start();
}

TErrorLog::~TErrorLog()
{
    // The sink captured this object and must not outlive it.
    SetErrorReportSink({});
}

std::vector<QString> TErrorLog::TakeNew()
{
    // messages_ never shrinks; taken_ marks how far it was handed out. With three messages and
    // taken_ at 1, the last two are returned and taken_ becomes 3, while Messages() still gives
    // all three.
    std::vector<QString> fresh(messages_.begin() + static_cast<std::ptrdiff_t>(taken_), messages_.end());
    taken_ = messages_.size();
    return fresh;
}

TProgram::TProgram(const std::filesystem::path &disc)
{
    const std::shared_ptr<const TDisc> opened = OpenDisc(disc);
    Softs.LoadFromSource(opened->OpenCatalog());
    windows_ = std::make_unique<TProgramWindows>(Softs, opened);
    // If this throws, the destructor does not run, but windows_ is already a complete member and
    // is destroyed.
    if (!QTest::qWaitForWindowExposed(MainForm))
        throw std::runtime_error("the main window was never exposed");
}

// Defined here because unique_ptr needs the complete TProgramWindows to delete it, and the header
// only declares that class.
TProgram::~TProgram() = default;

TMainForm &TProgram::Form() const
{
    return *MainForm;
}

TMainFormProbe TProgram::Probe() const
{
    return TMainFormProbe(*MainForm);
}

void TProgram::Click(QWidget *widget) const
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void TProgram::PrevPage() const
{
    Click(Probe().PrevButton());
}

void TProgram::NextPage() const
{
    Click(Probe().NextButton());
}

bool TProgram::Search(const QString &keyword) const
{
    Click(Probe().SearchButton());
    if (Probe().PageIndex() != 1)
        return false;
    TSearchPanel *panel = Probe().SearchPage()->Panel();
    panel->KeywordEdit->setText(keyword);
    panel->KeywordEdit->RefreshFace();
    Click(panel->RunButton);
    return Probe().PageIndex() == 2;
}

// Rows are in display order, so the catalog index is first translated to a row. The result is
// false when the title is not listed, when no point of it can be hit, or when the click leads
// elsewhere.
bool TProgram::Select(int titleIndex) const
{
    TSoftListPage &page = *Probe().SoftListPage();
    int index = 0;
    while (index < page.RowCount() && page.TitleIndexOfRow(index) != titleIndex)
        ++index;
    if (index == page.RowCount())
        return false;
    page.ScrollRowIntoView(index);
    // A point of the title that no taller title of an earlier row covers:
    // there the earlier row is the hot one.
    const QRect title = page.TitleRectInRowsBox(index);
    QPoint point(title.left() + 2, title.top());
    // Goes down one pixel at a time. If an earlier title covers y 40 to 44 of one spanning 40 to
    // 55, the click lands at 45.
    while (point.y() <= title.bottom() && page.RowAt(point) != index)
        point.ry()++;
    // The loop also ends one pixel below the title, so the hit is tested again.
    if (page.RowAt(point) != index)
        return false;
    QWidget *rowsBox = page.RowsBox();
    // The move is delivered at once, before the click, so that the list sees the pointer over the
    // row first.
    QMouseEvent move(QEvent::MouseMove, point, rowsBox->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rowsBox, &move);
    QTest::mouseClick(rowsBox, Qt::LeftButton, {}, point);
    return Probe().PageIndex() == 3 && ShownTitle() == titleIndex;
}

std::vector<int> TProgram::ListedTitles() const
{
    const TSoftListPage &page = *Probe().SoftListPage();
    std::vector<int> titles;
    for (int row = 0; row < page.RowCount(); ++row)
        titles.push_back(page.TitleIndexOfRow(row));
    return titles;
}

void TProgram::PrevTitle() const
{
    Click(Probe().DetailPage()->PrevLabel());
}

void TProgram::NextTitle() const
{
    Click(Probe().DetailPage()->NextLabel());
}

void TProgram::BackToList() const
{
    Click(Probe().DetailPage()->ListLabel());
}

int TProgram::ShownTitle() const
{
    return Probe().DetailPage()->SoftNo();
}

TMediaPanel &TProgram::Media() const
{
    return *Probe().DetailPage()->Panel()->MediaPanel();
}

TPlayButton &TProgram::PlayButton(int k) const
{
    // A k outside the list throws: -1 becomes a huge size_t, which at() rejects.
    return *Media().Buttons().at(static_cast<size_t>(k));
}

int TProgram::DownButtons() const
{
    const std::vector<TPlayButton *> &buttons = Media().Buttons();
    return static_cast<int>(
        std::count_if(buttons.begin(), buttons.end(), [](const TPlayButton *b) { return b->Down(); }));
}
