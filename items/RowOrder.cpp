#include "items/RowOrder.h"

#include "platform/DirectoryListing.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The positions 0..count-1 in the stable order of the keys `keyAt` gives for them. The keys sit
// side by side, so a million rows sort without chasing each row for every comparison. Keys
// that may be absent are optionals, whose order puts the absent ones first. Equal keys in
// position order give a stable sort's order without the stable sort's buffer, a second table
// as large as the keys.
template <typename KeyAt>
QList<qsizetype> stableOrder(qsizetype count, KeyAt keyAt, SortDirection direction)
{
    using Key = std::decay_t<std::invoke_result_t<KeyAt, qsizetype>>;
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        keyed.emplace_back(keyAt(i), i);
    const bool ascending = direction == SortDirection::Ascending;
    std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        if (a.first < b.first)
            return ascending;
        if (b.first < a.first)
            return !ascending;
        return a.second < b.second;
    });
    QList<qsizetype> positions;
    positions.reserve(count);
    for (const auto& entry : keyed)
        positions.append(entry.second);
    return positions;
}

// The positions of `rows` in the order of the field `field` of each.
template <typename Field>
QList<qsizetype> fieldOrder(const ItemRecords& rows, Field ItemRecord::*field, SortDirection direction)
{
    return stableOrder(rows.size(), [&rows, field](qsizetype i) { return rows[i].*field; }, direction);
}

// The positions of `rows` in natural name order of the text `field` of each.
QList<qsizetype> textOrder(const ItemRecords& rows, QString ItemRecord::*field, SortDirection direction)
{
    return naturalOrder(rows.size(), [&rows, field](qsizetype i) { return rows[i].*field; },
                        direction == SortDirection::Descending);
}

// The positions of `rows` in natural order of their folders. Rows of one folder share one copy
// of its path, so each path is ordered once and the rows by their path's rank: a million rows
// in a thousand folders sort about as fast as a thousand names. Paths that share no copy are
// merely ordered more slowly.
QList<qsizetype> folderOrder(const ItemRecords& rows, SortDirection direction)
{
    std::unordered_map<const QChar*, qsizetype> pathIndex;
    QStringList paths;
    std::vector<qsizetype> pathOfRow;
    pathOfRow.reserve(size_t(rows.size()));
    for (const ItemRecord& row : rows) {
        const auto [entry, added] = pathIndex.try_emplace(row.location.constData(), paths.size());
        if (added)
            paths.append(row.location);
        pathOfRow.push_back(entry->second);
    }
    // Equal paths held in two copies take one rank, so that their rows keep their order.
    std::vector<qsizetype> rank(size_t(paths.size()));
    qsizetype nextRank = 0;
    const QString* previous = nullptr;
    const bool descending = direction == SortDirection::Descending;
    for (const qsizetype i : naturalOrder(paths.size(), [&paths](qsizetype i) { return paths[i]; }, descending)) {
        if (previous && *previous != paths[i])
            ++nextRank;
        rank[i] = nextRank;
        previous = &paths[i];
    }
    return stableOrder(rows.size(), [&](qsizetype i) { return rank[pathOfRow[i]]; }, SortDirection::Ascending);
}

} // namespace

QList<qsizetype> rowOrder(const ItemRecords& rows, SortKey key, SortDirection direction)
{
    switch (key) {
    case SortKey::Include: // checked rows, the ones a batch renames, first
        return stableOrder(rows.size(), [&rows](qsizetype i) { return !rows[i].include; }, direction);
    case SortKey::Name: return textOrder(rows, &ItemRecord::original, direction);
    case SortKey::NewName: return textOrder(rows, &ItemRecord::newName, direction);
    case SortKey::Folder: return folderOrder(rows, direction);
    case SortKey::Created: return fieldOrder(rows, &ItemRecord::creation, direction);
    case SortKey::Modified: return fieldOrder(rows, &ItemRecord::modification, direction);
    case SortKey::Size: return fieldOrder(rows, &ItemRecord::size, direction);
    }
    return {};
}

QList<qsizetype> dateOrder(const QList<OptionalDate>& dates, SortDirection direction)
{
    return stableOrder(dates.size(), [&dates](qsizetype i) { return dates[i]; }, direction);
}

QList<qsizetype> textValueOrder(const QStringList& texts, SortDirection direction)
{
    QList<qsizetype> absent;
    QList<qsizetype> present;
    for (qsizetype i = 0; i < texts.size(); ++i)
        (texts[i].isNull() ? absent : present).append(i);
    QList<qsizetype> order;
    order.reserve(texts.size());
    const bool descending = direction == SortDirection::Descending;
    if (!descending)
        order.append(absent);
    for (const qsizetype i : naturalOrder(present.size(), [&](qsizetype n) { return texts[present[n]]; }, descending))
        order.append(present[i]);
    if (descending)
        order.append(absent);
    return order;
}

QList<qsizetype> withinFolders(const ItemRecords& rows, const QList<qsizetype>& order)
{
    // The places of each folder's rows, in the rows' order; each folder's next free place.
    QHash<QString, QList<qsizetype>> places;
    for (qsizetype i = 0; i < rows.size(); ++i)
        places[rows[i].location].append(i);
    QHash<QString, qsizetype> taken;
    QList<qsizetype> placed(rows.size());
    for (const qsizetype row : order) {
        const QString& folder = rows[row].location;
        placed[places[folder][taken[folder]++]] = row;
    }
    return placed;
}

void putInOrder(ItemRecords& rows, const QList<qsizetype>& order)
{
    // In place, cycle by cycle: no second table of a million records to allocate and fill.
    // Each step moves the row the order names into the place the step before emptied; it asks
    // the memory ahead for the row the next step moves and the order entry of the step after,
    // which a random order would otherwise leave every step waiting for.
    std::vector<bool> placed(size_t(rows.size()), false);
    ItemRecord* const row = rows.data();
    for (qsizetype start = 0; start < rows.size(); ++start) {
        if (placed[size_t(start)])
            continue;
        ItemRecord first = std::move(row[start]);
        qsizetype i = start;
        for (; order[i] != start; i = order[i]) {
            const qsizetype afterNext = order[order[i]];
            __builtin_prefetch(&order[afterNext]);
            for (size_t line = 0; line < sizeof(ItemRecord); line += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(row + afterNext) + line);
            row[i] = std::move(row[order[i]]);
            placed[size_t(i)] = true;
        }
        row[i] = std::move(first);
        placed[size_t(i)] = true;
    }
}

ItemRecords sortedRows(ItemRecords rows, SortKey key, SortDirection direction)
{
    putInOrder(rows, rowOrder(rows, key, direction));
    return rows;
}
