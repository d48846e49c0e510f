#include "pages/PageAccessibility.h"

#include "catalog/Formatting.h"
#include "catalog/SoftUnit.h"
#include "catalog/Tables.h"
#include "pages/SoftListPageUnit.h"
#include "platform/TextCodec.h"
#include "toolkit/AccessibleUnit.h"

#include <QStringList>

#include <utility>

namespace {

// The list page's rows: one list item per row, made only when a reader asks
// for it, whatever the length of the list.
class TAccessibleRows : public TAccessibleItemHost {
public:
    TAccessibleRows(QWidget *rowsBox, TSoftListPage *page)
        : TAccessibleItemHost(rowsBox, QAccessible::List), page_(page)
    {
    }

    int ItemCount() const override { return page_->RowCount(); }

    // The title is the row's name; the rest of the row, as it reads line by
    // line from left to right, its description.
    TAccessibleItem Item(int row) const override
    {
        const int32_t softIndex = page_->SoftIndexOfRow(row);
        const TListedSoft soft = page_->Catalog().Listed(softIndex);
        QStringList rest;
        if (soft.Platform >= 1 && soft.Platform < static_cast<int32_t>(PlatformNames.size()))
            rest << Cp932ToQString(PlatformNames[static_cast<size_t>(soft.Platform)]);
        for (const auto &[set, word] :
             {std::pair{soft.HasGraph, "Graph"}, std::pair{soft.HasDemo, "Demo"}, std::pair{soft.HasCM, "CM"}})
            if (set)
                rest << QString::fromLatin1(word);
        rest << Cp932ToQString(soft.GenreName) << Cp932ToQString(FormatPriceWithChange(soft))
             << Cp932ToQString(FormatReleaseDate(soft, false));
        TSoftListPage *page = page_;
        return {QAccessible::ListItem,
                Cp932ToQString(soft.Title),
                rest.join(QStringLiteral("、")),
                page_->TitleRectOfRow(row),
                row == page_->HotRow(),
                [page, softIndex] {
                    if (page->OnSelectTitle)
                        page->OnSelectTitle(page, softIndex);
                }};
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
            if (page_->TitleRectOfRow(middle).top() <= point.y()) {
                found = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return found >= 0 && page_->TitleRectOfRow(found).contains(point) ? found : -1;
    }

private:
    TSoftListPage *page_;
};

QAccessibleInterface *PagesFactory(const QString &, QObject *object)
{
    for (QObject *up = object->parent(); up; up = up->parent())
        if (auto *page = dynamic_cast<TSoftListPage *>(up))
            return page->RowsBox() == object ? new TAccessibleRows(page->RowsBox(), page) : nullptr;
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
