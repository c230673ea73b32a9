#include "batch/BatchRow.h"

BatchRow batchRowOf(const ItemRecord& record, ListedIdentities identities)
{
    return {record.include, record.original, record.newName, record.location,
            identities == ListedIdentities::Taken ? record.listedIdentity : std::nullopt, record.missingMetadata};
}

QList<BatchRow> batchRowsOf(const ItemRecords& records)
{
    QList<BatchRow> rows;
    rows.reserve(records.size());
    for (const ItemRecord& record : records)
        rows.append(batchRowOf(record, ListedIdentities::Reread));
    return rows;
}
