#include "batch/BatchRow.h"

QList<BatchRow> batchRowsOf(const ItemRecords& records)
{
    QList<BatchRow> rows;
    rows.reserve(records.size());
    for (const ItemRecord& record : records)
        rows.append({record.include, record.original, record.newName, record.location});
    return rows;
}
