// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/PageAccessibility.h"

#include "catalog/Formatting.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "pages/CoverViewerUnit.h"
#include "pages/SoftListPageUnit.h"
#include "platform/ErrorReport.h"
#include "platform/TextCodec.h"
#include "toolkit/AccessibleUnit.h"
#include "toolkit/ControlAccessibility.h"

#include <QAccessibleActionInterface>
#include <QStringList>

#include <array>
#include <cmath>

namespace {

// The entry of a names table for a code from 1; empty for any other code.
template <size_t Size>
QString TableEntry(const std::array<std::string, Size> &table, int32_t code)
{
    return code >= 1 && static_cast<size_t>(code) < Size ? Cp932ToQString(table[static_cast<size_t>(code)]) : QString();
}

// A row's details in words, as a reader says them: the platform, the genre,
// the price with its yen and tax, the release date, and whether the title has
// movies ("機種Ａ、スポーツゲーム、3,980円（税別）、1984年12月22日発売、映像あり").
QString SpokenRowDetails(const TListedSoft &soft)
{
    QStringList words;
    for (const QString &name : {TableEntry(PlatformNames, soft.Platform), TableEntry(GenreNames, soft.Genre)})
        if (!name.isEmpty())
            words << name;

    // The price as the sheet writes it, "3,980 円(税別)", said without the
    // gaps and with full-width brackets; an undecided one is "価格未定".
    QString price = Cp932ToQString(FormatPrice(soft.Price, soft.PriceTax, true));
    if (price.contains(u'円')) {
        price.remove(u' ');
        price.replace(u'(', u'（').replace(u')', u'）');
        words << price;
    } else {
        words << QStringLiteral("価格") + price;
    }

    // "1984/12/22" said as "1984年12月22日発売"; an undecided one "発売日未定".
    const QString date = Cp932ToQString(FormatReleaseDate(soft, false));
    const QStringList parts = date.split(u'/');
    if (parts.size() == 3)
        words << QStringLiteral("%1年%2月%3日発売").arg(parts[0].toInt()).arg(parts[1].toInt()).arg(parts[2].toInt());
    else
        words << QStringLiteral("発売日") + date;

    if (soft.HasCM || soft.HasDemo || soft.HasGraph)
        words << QStringLiteral("映像あり");
    return words.join(u'、');
}

// The list page's rows: a list named by its count, one item per row (its
// title the name, its details the description), made only when a reader asks
// for it, whatever the length of the list. As Qt's own lists, it is a table
// of one column whose selected row is the row cursor; selecting a row moves
// the cursor there.
class TAccessibleRows : public TAccessibleItemHost, public QAccessibleTableInterface {
public:
    TAccessibleRows(QWidget *rowsBox, TSoftListPage *page)
        : TAccessibleItemHost(rowsBox, QAccessible::List), page_(page)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return page_->CountText();
        return TAccessibleItemHost::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return TAccessibleItemHost::interface_cast(type);
    }

    int ItemCount() const override { return page_->RowCount(); }

    TAccessibleItem Item(int row) const override
    {
        const int32_t titleIndex = page_->TitleIndexOfRow(row);
        const TListedSoft soft = page_->Catalog().Listed(titleIndex);
        TSoftListPage *page = page_;
        TAccessibleItem item{QAccessible::ListItem,
                             Cp932ToQString(soft.Title),
                             SpokenRowDetails(soft),
                             page_->TitleRectInRowsBox(row),
                             row == page_->HotRow(),
                             [page, titleIndex] {
                                 if (page->OnSelectTitle)
                                     page->OnSelectTitle(page, titleIndex);
                             }};
        item.Selected = page_->RowSelected(row);
        return item;
    }

    // Rows lie top to bottom: the last row whose title starts at or above
    // the point, if its title holds it.
    int ItemAt(QPoint point) const override
    {
        int low = 0;
        int high = page_->RowCount() - 1;
        int found = -1;
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            if (page_->TitleRectInRowsBox(middle).top() <= point.y()) {
                found = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return found >= 0 && page_->TitleRectInRowsBox(found).contains(point) ? found : -1;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override { return column == 0 ? child(row) : nullptr; }
    int selectedCellCount() const override { return selectedRowCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (int row : selectedRows())
            cells << child(row);
        return cells;
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return page_->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        const int row = page_->CurrentRow();
        return page_->RowSelected(row) ? QList<int>{row} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return page_->RowSelected(row); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= page_->RowCount())
            return false;
        ReportExceptions([this, row] { page_->MoveCursor(row); });
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { ForgetItems(); }

private:
    TSoftListPage *page_;
};

// The cover viewer's picture: named after the title and cover its window
// shows, its zoom in percent its value, which a reader can set, raise and
// lower.
class TAccessibleCover : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    TAccessibleCover(QWidget *view, TCoverViewer *viewer)
        : QAccessibleWidget(view, QAccessible::Graphic), viewer_(viewer)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return viewer_->windowTitle();
        case QAccessible::Value:
            return viewer_->Fitted() ? QStringLiteral("ウィンドウに合わせる（%1%）").arg(Percent())
                                     : QStringLiteral("%1%").arg(Percent());
        default: return QAccessibleWidget::text(t);
        }
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return viewer_->Scale() * 100; }
    void setCurrentValue(const QVariant &value) override
    {
        ReportExceptions([&] { viewer_->ZoomTo(value.toDouble() / 100); });
    }
    QVariant maximumValue() const override { return TCoverViewer::MaxScale * 100; }
    QVariant minimumValue() const override { return TCoverViewer::MinScale * 100; }
    QVariant minimumStepSize() const override { return 0.0; }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == increaseAction())
            ReportExceptions([this] { viewer_->ZoomIn(); });
        else if (name == decreaseAction())
            ReportExceptions([this] { viewer_->ZoomOut(); });
        else
            QAccessibleWidget::doAction(name);
    }

private:
    int Percent() const { return static_cast<int>(std::lround(viewer_->Scale() * 100)); }

    TCoverViewer *viewer_;
};

QAccessibleInterface *PagesFactory(const QString &, QObject *object)
{
    for (QObject *up = object->parent(); up; up = up->parent()) {
        if (auto *viewer = dynamic_cast<TCoverViewer *>(up))
            return viewer->View() == object ? new TAccessibleCover(viewer->View(), viewer) : nullptr;
        if (auto *page = dynamic_cast<TSoftListPage *>(up))
            return page->RowsBox() == object ? new TAccessibleRows(page->RowsBox(), page) : nullptr;
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PagesFactory);
        InstallToolkitAccessibility();
        return true;
    }();
    (void)installed;
}
