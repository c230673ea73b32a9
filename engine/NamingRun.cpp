#include "engine/NamingRun.h"

#include "engine/NameMaker.h"
#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The subjects of the pattern search: the old names, without extension, of the included rows.
QStringList searchSubjects(const ItemRecords& rows)
{
    QStringList subjects;
    for (const ItemRecord& row : rows)
        if (row.include)
            subjects.append(NameMaker::nameWithoutExtension(row.original));
    return subjects;
}

// A row whose rules leave its name as it was keeps it, whatever its place: its item holds the
// name already, and numbering it would hand that name to another row's item.
void numberRepeatsApart(ItemRecords& rows, NameMaker& maker, DuplicateCheckList& handedOut)
{
    std::vector<bool> kept(size_t(rows.size()));
    handedOut.reserve(std::count_if(rows.cbegin(), rows.cend(), [](const ItemRecord& row) { return row.include; }));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRecord& row = rows.at(i);
        if (row.include && row.newName == row.original)
            kept[size_t(i)] = handedOut.insert(row.location, row.newName);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ItemRecord& row = rows[i];
        if (row.include && !kept[size_t(i)])
            row.newName = maker.uniqueName(row.location, row.newName, row.original);
    }
}

} // namespace

std::optional<Date> dateOf(DateSource source, std::optional<Date> given, const ItemRecord& row)
{
    switch (source) {
    case DateSource::Given: return given;
    case DateSource::Creation: return row.creation;
    case DateSource::Modification: return row.modification;
    case DateSource::None: break;
    }
    return std::nullopt; // the date placeholders then stay as they are
}

NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink)
{
    DuplicateCheckList handedOut;
    return nameRows(engine, rules, std::move(rows), givenDate, sink, {rules.prefix.start, rules.suffix.start},
                    handedOut);
}

NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink, CounterValues counters,
                   DuplicateCheckList& handedOut)
{
    engine.user_code->startBatch();
    handedOut.clear();
    NameMaker maker(engine, rules, counters, handedOut);
    NamedRows named;
    const auto stopWith = [&](std::optional<QString> failure, bool stopped) {
        named.rows.clear();
        named.nextCounters = maker.counters();
        named.userCodeFailure = std::move(failure);
        named.stopped = stopped;
        return std::move(named);
    };
    if (maker.searchesByPattern() && !maker.prepareSubstitutions(searchSubjects(rows)))
        return stopWith(maker.userCodeFailure(), false);
    // The metadata the rules use is read for all rows first, many files to a call.
    const QStringList tags = metadataTagsOf(rules);
    std::optional<QList<MetadataValues>> metadata;
    if (!tags.isEmpty() && !(metadata = engine.rowsMetadata(rows, tags, sink)))
        return stopWith(std::nullopt, true);

    // Counters get as many leading digits as the number of all rows has.
    const auto rowCount = qint32(std::min<qsizetype>(rows.size(), std::numeric_limits<qint32>::max()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        sink.progress({WorkStage::Naming, i + 1, rows.size(), {}});
        if (sink.shouldStop())
            return stopWith(std::nullopt, true);
        ItemRecord& row = rows[i];
        row.missingMetadata = row.include && metadata ? firstMissingTag(tags, metadata->at(i)) : std::nullopt;
        if (row.missingMetadata) {
            // Without the tag's value the name would be only half made: the row keeps its old
            // name, and the batch refuses it with the tag as the reason.
            if (rules.skippedRowsAdvanceCounters)
                maker.advanceCounters();
            row.newName = row.original;
            continue;
        }
        if (!row.include) {
            if (rules.skippedRowsAdvanceCounters)
                maker.advanceCounters();
            row.newName = row.original;
            continue;
        }
        // Repeats are numbered apart once every row has its name.
        row.newName = maker.composeNewName(row.original, row.location, rowCount,
                                           dateOf(rules.prefix.date, givenDate, row),
                                           dateOf(rules.suffix.date, givenDate, row),
                                           metadata ? &metadata->at(i) : nullptr);
        if (maker.lastFailure())
            named.failures.insert(i, *maker.lastFailure());
        // User code past its budget stops the whole batch: its names are not to be used.
        if (maker.userCodeFailure())
            return stopWith(maker.userCodeFailure(), false);
    }
    numberRepeatsApart(rows, maker, handedOut);
    named.rows = std::move(rows);
    named.nextCounters = maker.counters();
    return named;
}

std::optional<QString> checkUserCode(const VOKApplication& engine, const RenameRules& rules)
{
    const OldNameRule& rule = rules.oldName;
    if (rule.searchKind != SearchKind::Pattern || rule.search.isEmpty())
        return std::nullopt;
    return checkPatternRule(*engine.user_code, {rule.search, rule.replace, rule.considerCase});
}
