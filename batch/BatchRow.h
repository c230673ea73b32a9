// BatchRow: one row handed to the batch, as the result records of a naming give it.
#pragma once

#include "platform/ItemRecord.h"

#include <QList>
#include <QString>

/// The part of a result record the batch needs; the front ends fill it from their records.
struct BatchRow {
    bool include = true; ///< "include": whether the row is to be renamed at all
    QString original;    ///< "original": the item's name now
    QString newName;     ///< "new": the name it is to get
    QString location;    ///< "location": the path of its folder, ending with "/"
    /// The item found under the original name, when the caller has just read it; planning
    /// then takes it instead of reading it again.
    std::optional<FileIdentity> identity;
    /// The metadata tag the naming found missing from the item's file; the row is refused.
    std::optional<QString> missingMetadata;
    /// The group of companion files the row was named with (from 1), renamed whole or not at
    /// all; 0: none.
    quint32 companionGroup = 0;
};

/// Whether a batch takes the identities the listing read. A command line lists, names and
/// renames at once, so they are fresh; a window's rows may have waited, so it reads them again.
enum class ListedIdentities { Reread, Taken };

/// The batch row of one result record of a naming.
BatchRow batchRowOf(const ItemRecord& record, ListedIdentities identities);
