#include "TitleSort.h"

// A plain function (the four orderings) is called directly rather than
// through the std::function around it.
void SortTitles(std::vector<const TSoft *> &titles, const TSoftCompare &compare)
{
    using TCompareFunction = int32_t (*)(const TSoft &, const TSoft &);
    if (const TCompareFunction *function = compare.target<TCompareFunction>())
        SortTitlesBy(titles, *function);
    else
        SortTitlesBy(titles, compare);
}
