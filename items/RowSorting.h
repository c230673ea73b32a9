// RowSorting: the re-sorts a user asks for, with the keys they read from the items themselves.
#pragma once

#include "items/RowOrder.h"
#include "platform/ItemRecord.h"
#include "platform/ProgressSink.h"

#include <QString>

#include <optional>
#include <variant>

class VOKApplication;

/// Dates of an item that its row does not keep, read only when rows are sorted by them.
enum class StatusKey { Accessed, Changed };

/// A metadata tag whose values rows are sorted by, read through the metadata reader.
struct MetadataKey {
    QString tag;
    friend bool operator==(const MetadataKey&, const MetadataKey&) = default;
};

/// What rows are sorted by: a field of the row, a date read from the item, or a metadata tag.
using SortBy = std::variant<SortKey, StatusKey, MetadataKey>;

/// A re-sort of the rows.
struct RowSort {
    SortBy by = SortKey::Name;
    SortDirection direction = SortDirection::Ascending;
    /// Each folder's rows are sorted among themselves, into the places that folder's rows held,
    /// so the folders keep the order of the listing.
    bool perFolder = false;
    friend bool operator==(const RowSort&, const RowSort&) = default;
};

/// The positions of `rows` in the order of `sort`, stable as rowOrder is. Access and change
/// times are read from each item, rows whose item cannot be read first, as rows without a date
/// are; a metadata tag's values in natural order, rows without the tag first (descending:
/// the other way round). Nothing when the sink asked to stop.
std::optional<QList<qsizetype>> sortOrder(const VOKApplication& engine, const ItemRecords& rows, const RowSort& sort,
                                          ProgressSink& sink);

/// `rows` put into the order of `sort`; nothing when the sink asked to stop.
std::optional<ItemRecords> sortRows(const VOKApplication& engine, ItemRecords rows, const RowSort& sort,
                                    ProgressSink& sink);

/// Why `sort` cannot be made: a metadata tag that is no tag, or that the reader does not know;
/// nothing when it can.
std::optional<QString> checkRowSort(const VOKApplication& engine, const RowSort& sort);
