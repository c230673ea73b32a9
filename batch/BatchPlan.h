// BatchPlan: what a batch of renames will do, worked out before anything on disk changes.
#pragma once

#include "batch/BatchRow.h"
#include "batch/PlannedBatch.h"

#include <QList>

#include <functional>

/// Plans the renames of the included rows whose new name differs from the old one, looking at
/// the disk but changing nothing. Refused, each with its reason: a name faultOfNewName refuses;
/// an item that is not there (Vanished); the folder of the journals (JournalStore::standard) or
/// a folder above it (JournalFolder), or an item in it (InJournalFolder), as undo could no
/// longer find the journals; a second row for the same item (DuplicateItem) or onto the same
/// path (DuplicateTarget); a new path that holds an item which stays where it is (NameTaken).
/// The other rows are ordered so that every move finds its target free: items inside a folder
/// before the folder itself, each chain of renames from its free end, each cycle (and each
/// change of case alone, for file systems that ignore case) through a temporary name in the
/// same folder.
BatchPlan planBatch(const QList<BatchRow>& rows);

/// Gives the batch row at an index.
using BatchRowSource = std::function<BatchRow(qsizetype row)>;

/// planBatch of the `rowCount` rows `rowAt` gives, so that a large batch need not be copied
/// into a list of batch rows first.
BatchPlan planBatch(qsizetype rowCount, const BatchRowSource& rowAt);
