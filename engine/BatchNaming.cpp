// Batch naming: the new name of every row of the table, with a progress display.
#include "engine/VOKApplication.h"

#include <algorithm>
#include <vector>

std::optional<Date> VOKApplication::dateForChoice(qint32 choice, std::optional<Date> given, const ItemRecord& row)
{
    switch (choice) {
    case 1: return given;
    case 2: return row.creation;
    case 3: return row.modification;
    default: return std::nullopt; // the date placeholders then stay as they are
    }
}

ItemRecord VOKApplication::nameRow(const ItemRecord& row, qsizetype index, const ReplacementNamesArgs& args)
{
    ItemRecord named = row;
    if (row.include) {
        // Repeats are numbered apart once every row has its name (numberRepeatsApart).
        named.newName = composeNewName(NewNameArgs{row.original, args.rowCount, true, row.location,
                                                   dateForChoice(_prefix_date_to_use, args.givenDate, row),
                                                   dateForChoice(_suffix_date_to_use, args.givenDate, row)});
        if (last_naming_failure)
            naming_failures.insert(index, *last_naming_failure);
        return named;
    }
    if (args.skippedRowsAdvanceCounters)
        advanceCounters();
    named.newName = row.original;
    return named;
}

void VOKApplication::numberRepeatsApart(ItemRecords& rows)
{
    // A row whose rules leave its name as it was keeps it, whatever its place: its item holds
    // the name already, and numbering it would hand that name to another row's item.
    std::vector<bool> kept(size_t(rows.size()));
    duplicate_check_list.reserve(
        std::count_if(rows.cbegin(), rows.cend(), [](const ItemRecord& row) { return row.include; }));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRecord& row = rows.at(i);
        if (row.include && row.newName == row.original && !duplicate_check_list.contains(row.location, row.newName)) {
            duplicate_check_list.append(row.location, row.newName);
            kept[size_t(i)] = true;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ItemRecord& row = rows[i];
        if (row.include && !kept[size_t(i)])
            row.newName = uniqueName(row.location, row.newName, row.original);
    }
}

ItemRecords VOKApplication::makeReplacementNames(const ReplacementNamesArgs& args)
{
    duplicate_check_list.clear();
    naming_failures.clear();
    startUserCodeBatch();
    formatted_dates.clear(); // the time zone may have changed since the last batch
    _prefix_date_to_use = args.prefixDateChoice;
    _suffix_date_to_use = args.suffixDateChoice;
    fileTableDataSource = fileTable ? fileTable->dataSource() : nullptr;
    stop_indeterminate_progress(args.rowCount);

    prepareSubstitutions(args.rowCount);
    ItemRecords result;
    result.reserve(std::max(args.rowCount, 0));
    for (qint32 number = 1; number <= args.rowCount; ++number) {
        // The lower line is only built for the rows whose progress is shown.
        if (progressDisplayed(number, args.rowCount))
            update_progress(number, args.rowCount, args.superMessage,
                            args.progressTextBefore + QString::number(number) + args.progressTextBetween +
                                QString::number(args.rowCount) + args.progressTextAfterCount +
                                args.progressTextAfter + args.progressTextEnd);
        const qsizetype index = number - 1;
        const ItemRecord row = fileTableDataSource ? fileTableDataSource->itemRecord(index) : ItemRecord();
        result.append(nameRow(row, index, args));
        // User code past its budget stops the whole batch: its names are not to be used.
        if (user_code_failure)
            break;
    }
    substitutions = {};
    numberRepeatsApart(result);
    return result;
}
