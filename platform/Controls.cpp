/*
 * Builds a row's record by reading each record key's cell through objectValue.
 */
#include "platform/Controls.h"

ItemRecord TableDataSource::itemRecord(qsizetype row) const
{
    ItemRecord record;
    for (const auto& key : ItemRecord::keys())
        record.setValue(key, objectValue(key, row));
    return record;
}
