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
};

/// The batch rows of the result records of a naming, in their order.
QList<BatchRow> batchRowsOf(const ItemRecords& records);
