#include "app/RelistedOrder.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

ItemRecords inFormerOrder(ItemRecords listed, const ItemRecords& former)
{
    if (former.isEmpty())
        return listed;
    QHash<QString, qsizetype> formerPlace;
    formerPlace.reserve(former.size());
    for (qsizetype i = 0; i < former.size(); ++i)
        formerPlace.insert(former[i].location + former[i].original, i);
    // Each row's place: its former one, or just after the row before it (a new row's place
    // counts up from there, so new rows in a run keep their listing order).
    std::vector<std::pair<qsizetype, qsizetype>> places(size_t(listed.size()));
    std::pair<qsizetype, qsizetype> previous{-1, 0};
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const auto found = formerPlace.constFind(listed[i].location + listed[i].original);
        previous = found != formerPlace.cend() ? std::pair{*found, qsizetype(0)} : std::pair{previous.first, previous.second + 1};
        places[size_t(i)] = previous;
    }
    std::vector<qsizetype> order(size_t(listed.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return places[size_t(a)] < places[size_t(b)]; });
    ItemRecords ordered;
    ordered.reserve(listed.size());
    for (qsizetype i : order)
        ordered.append(std::move(listed[i]));
    return ordered;
}
