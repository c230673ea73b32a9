/*
 * Copies a record's fields into a batch row, keeping the listed identity only when Taken, so
 * planning rereads it otherwise.
 */
#include "batch/BatchRow.h"

BatchRow batchRowOf(const ItemRecord& record, ListedIdentities identities)
{
    return {record.include, record.original, record.newName, record.location,
            identities == ListedIdentities::Taken ? record.listedIdentity : std::nullopt, record.missingMetadata,
            record.companionGroup};
}
