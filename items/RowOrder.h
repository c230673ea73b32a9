// RowOrder: the one order of the rows for each sort key, the same in the window and the command line.
#pragma once

#include "platform/ItemRecord.h"

#include <QList>

/// What rows are sorted by. Texts sort in natural name order (digit runs as numbers, case
/// ignored, ties by code units); dates and sizes as numbers, rows without one (a folder's
/// size) first.
enum class SortKey { Include, Name, NewName, Folder, Created, Modified, Size };

enum class SortDirection { Ascending, Descending };

/// The positions of `rows` in the order of `key`: stable, so rows with equal keys keep the
/// order they had; descending compares the other way round and is just as stable.
QList<qsizetype> rowOrder(const ItemRecords& rows, SortKey key, SortDirection direction);

/// The positions of `dates`, one per row, in their order: stable, rows without a date first
/// (descending: last), as rowOrder orders the rows' own dates.
QList<qsizetype> dateOrder(const QList<OptionalDate>& dates, SortDirection direction);

/// The positions of `texts`, one per row, in natural order: stable, null texts (a row without
/// the value) first (descending: last).
QList<qsizetype> textValueOrder(const QStringList& texts, SortDirection direction);

/// `order`, the positions of `rows` in some order, rearranged so that each folder's rows keep
/// that order among themselves but take the places that folder's rows hold in `rows`: a sort
/// within each folder that leaves the folders where the listing put them.
QList<qsizetype> withinFolders(const ItemRecords& rows, const QList<qsizetype>& order);

/// Puts `rows` into the order `order` gives: the old position of each row, every one once.
void putInOrder(ItemRecords& rows, const QList<qsizetype>& order);

/// `rows` put into the order of `key`.
ItemRecords sortedRows(ItemRecords rows, SortKey key, SortDirection direction);
