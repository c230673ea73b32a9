#include "items/RowOrder.h"

#include "platform/DirectoryListing.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The positions of `rows` in the stable order of the keys `key` takes from them. The keys sit
// side by side, so a million rows sort without chasing each row for every comparison. Keys
// that may be absent are optionals, whose order puts the absent ones first.
template <typename Projection>
QList<qsizetype> stableOrder(const ItemRecords& rows, Projection key, SortDirection direction)
{
    using Key = std::decay_t<std::invoke_result_t<Projection, const ItemRecord&>>;
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.emplace_back(std::invoke(key, rows[i]), i);
    const bool ascending = direction == SortDirection::Ascending;
    // Swapping the operands, not reversing the result, keeps equal keys in their order.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    QList<qsizetype> positions;
    positions.reserve(rows.size());
    for (const auto& entry : keyed)
        positions.append(entry.second);
    return positions;
}

// The positions of `rows` in natural name order of the text `field` of each.
QList<qsizetype> textOrder(const ItemRecords& rows, QString ItemRecord::*field, SortDirection direction)
{
    return naturalOrder(rows.size(), [&rows, field](qsizetype i) { return rows[i].*field; },
                        direction == SortDirection::Descending);
}

// Checked rows first: the ones a batch renames.
bool leftOut(const ItemRecord& row)
{
    return !row.include;
}

} // namespace

QList<qsizetype> rowOrder(const ItemRecords& rows, SortKey key, SortDirection direction)
{
    switch (key) {
    case SortKey::Include: return stableOrder(rows, leftOut, direction);
    case SortKey::Name: return textOrder(rows, &ItemRecord::original, direction);
    case SortKey::NewName: return textOrder(rows, &ItemRecord::newName, direction);
    case SortKey::Folder: return textOrder(rows, &ItemRecord::location, direction);
    case SortKey::Created: return stableOrder(rows, &ItemRecord::creation, direction);
    case SortKey::Modified: return stableOrder(rows, &ItemRecord::modification, direction);
    case SortKey::Size: return stableOrder(rows, &ItemRecord::size, direction);
    }
    return {};
}

ItemRecords sortedRows(ItemRecords rows, SortKey key, SortDirection direction)
{
    ItemRecords sorted;
    sorted.reserve(rows.size());
    for (const qsizetype i : rowOrder(rows, key, direction))
        sorted.append(std::move(rows[i]));
    return sorted;
}
