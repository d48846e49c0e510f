// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OpenDiscDialog.h"

#include "platform/ErrorReport.h"
#include "shell/DiscOpening.h"
#include "shell/RecentDiscs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString GoneText = QStringLiteral("見つかりません");

// Qt's file dialog, which opens any folder it is asked to: a folder that
// holds a disc is chosen instead.
class TDiscFileDialog : public QFileDialog {
public:
    explicit TDiscFileDialog(QWidget *parent) : QFileDialog(parent) {}

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && QFileInfo(files.front()).isDir() && HoldsDisc(files.front().toStdString())) {
            // The file dialog's own accept would go into the folder.
            QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }
};

// Qt's file list with its dates in Japanese, as the rest of the dialog
// speaks, whatever the user's locale.
class TJapaneseDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.column() == DateColumn && role == Qt::DisplayRole)
            if (const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel()))
                return QLocale(QLocale::Japanese, QLocale::Japan)
                    .toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int DateColumn = 3;  // of Qt's file system model
};

// The detail view's size, kind and date columns start at fixed widths that
// cut Japanese texts and dates short: each is fitted to what a folder shows
// once read; the user may still change them.
void FitColumnsToTheirTexts(QFileDialog *dialog)
{
    auto *view = dialog->findChild<QTreeView *>();
    auto *files = dialog->findChild<QFileSystemModel *>();
    if (!view || !files)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, [view] {
        for (int column = 1; column < view->model()->columnCount(view->rootIndex()); ++column)
            view->resizeColumnToContents(column);
    });
}

// Where the file dialog starts: beside the newest recent disc that is
// still there, else in the user's home folder.
QString StartFolder(const QStringList &recent)
{
    for (const QString &disc : recent)
        if (!IsGone(disc))
            return QFileInfo(disc).absolutePath();
    return QDir::homePath();
}

}  // namespace

TOpenDiscDialog::TOpenDiscDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ディスクを開く"));

    RecentPanel = new QWidget(this);
    RecentLabel = new QLabel(QStringLiteral("最近使ったディスク(&R)"), RecentPanel);
    RecentList = new QListWidget(RecentPanel);
    RecentList->setAccessibleName(QStringLiteral("最近使ったディスク"));
    // A long path wraps rather than hiding its end.
    RecentList->setWordWrap(true);
    RecentList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RecentLabel->setBuddy(RecentList);
    FillRecentList();
    ConnectReported(RecentList, &QListWidget::itemActivated, this,
                    [this](QListWidgetItem *item) { RecentDiscActivated(item); });

    FileDialog = new TDiscFileDialog(this);
    FileDialog->setWindowFlags(Qt::Widget);
    FileDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileDialog->setFileMode(QFileDialog::ExistingFile);
    FileDialog->setNameFilters({QStringLiteral("ディスク (%1)").arg(DiscFilePatterns().join(QLatin1Char(' '))),
                                QStringLiteral("すべてのファイル (*)")});
    FileDialog->setProxyModel(new TJapaneseDates(FileDialog));
    FitColumnsToTheirTexts(FileDialog);
    FileDialog->setDirectory(StartFolder(TRecentDiscs().Items()));
    ConnectReported(FileDialog, &QDialog::accepted, this,
                    [this] { Choose(DiscOfChoice(FileDialog->selectedFiles().value(0).toStdString())); });
    connect(FileDialog, &QDialog::rejected, this, &QDialog::reject);

    auto *recent = new QVBoxLayout(RecentPanel);
    recent->setContentsMargins(0, 0, 0, 0);
    recent->addWidget(RecentLabel);
    recent->addWidget(RecentList);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(RecentPanel, 1);
    layout->addWidget(FileDialog, 3);
    // Room for the recent discs beside the file list and its columns.
    resize(1040, 540);
}

void TOpenDiscDialog::FillRecentList()
{
    RecentList->clear();
    for (const QString &disc : TRecentDiscs().Items()) {
        auto *item = new QListWidgetItem(disc, RecentList);
        item->setToolTip(disc);
        if (IsGone(disc)) {
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(QStringLiteral("%1 (%2)").arg(disc, GoneText));
            item->setData(Qt::AccessibleDescriptionRole, GoneText);
        }
    }
    RecentList->setCurrentRow(0);
    // With no disc to offer, the file dialog takes the whole width.
    RecentPanel->setVisible(RecentList->count() > 0);
}

void TOpenDiscDialog::RecentDiscActivated(QListWidgetItem *item)
{
    if (DropGoneDisc(item->text())) {
        FillRecentList();
        return;
    }
    Choose(item->text().toStdString());
}

void TOpenDiscDialog::Choose(const std::filesystem::path &disc)
{
    chosen_ = disc;
    accept();
}

void TOpenDiscDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The file dialog puts the focus on its file name as it shows.
    if (RecentList->count() > 0)
        RecentList->setFocus();
}

void TOpenDiscDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<std::filesystem::path> ChooseDisc(QWidget *parent)
{
    TOpenDiscDialog dialog(parent);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Keys go back to the window the dialog came from, also where no window
    // manager hands them back.
    if (parent)
        parent->activateWindow();
    if (!chosen)
        return std::nullopt;
    return dialog.ChosenDisc();
}
