// Date completion: item records taken back from the table, with every date present.
#include "engine/VOKApplication.h"

ValueList VOKApplication::cleanData(const ValueList& records) const
{
    // Only these two keys are filled in. A record lacking one gets date1904; a key that is present
    // keeps its value, whatever kind it holds.
    const QString keys[] = {QStringLiteral("creation"), QStringLiteral("modification")};
    ValueList result;
    result.reserve(records.size());
    for (const Value& record : records) {
        ValueMap completed = record.dictionary();
        for (const QString& key : keys) {
            // The test reads the original record, and completed already carries all of that
            // record's other entries.
            if (record[key].isAbsent())
                completed.insert(key, date1904);
        }
        result.append(completed);
    }
    return result;
}

// The typed form takes its records by value, fills each missing date with date1904 in place, and
// returns the same list.
ItemRecords VOKApplication::cleanData(ItemRecords records) const
{
    for (ItemRecord& record : records) {
        record.creation = record.creation.value_or(date1904);
        record.modification = record.modification.value_or(date1904);
    }
    return records;
}
