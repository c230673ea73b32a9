#include "batch/BatchRow.h"

QList<BatchRow> batchRowsOf(const ItemRecords& records, ListedIdentities identities)
{
    const bool taken = identities == ListedIdentities::Taken;
    QList<BatchRow> rows;
    rows.reserve(records.size());
    for (const ItemRecord& record : records)
        rows.append({record.include, record.original, record.newName, record.location,
                     taken ? record.listedIdentity : std::nullopt});
    return rows;
}
